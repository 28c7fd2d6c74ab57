#pragma once
// The fields of the anemone's settings as plain functions, for tables of
// cases that name a field, and the store-and-rebuild a panel setter does.

#include <type_traits>

#include "model/AnemoneModel.h"
#include "model/AnemoneSettings.h"

namespace thalorin::test {

template <typename T>
using SettingsField = T& (*)(model::AnemoneSettings&);

// Stores `value` into `field` of `look`, then rebuilds `model` from `look`,
// which may store a limited value back, as the panel's setters do.
template <typename T>
void setAndRebuild(model::AnemoneModel& model, model::AnemoneSettings& look, SettingsField<T> field,
                   typename std::common_type<T>::type value) {
    field(look) = value;
    model.rebuild(look);
}

namespace fields {

inline float& bottomRadius(model::AnemoneSettings& s) {
    return s.shape.bottomRadius;
}
inline float& topRadius(model::AnemoneSettings& s) {
    return s.shape.topRadius;
}
inline float& bodyHeight(model::AnemoneSettings& s) {
    return s.shape.bodyHeight;
}
inline float& middleRadius(model::AnemoneSettings& s) {
    return s.shape.middleRadius;
}
inline float& middleHeight(model::AnemoneSettings& s) {
    return s.shape.middleHeight;
}
inline int32_t& radialSegments(model::AnemoneSettings& s) {
    return s.shape.radialSegments;
}
inline int32_t& heightSegments(model::AnemoneSettings& s) {
    return s.shape.heightSegments;
}
inline int32_t& numWaves(model::AnemoneSettings& s) {
    return s.shape.numWaves;
}
inline float& waveSize(model::AnemoneSettings& s) {
    return s.shape.waveSize;
}
inline float& soleClamp(model::AnemoneSettings& s) {
    return s.shape.soleClamp;
}
inline float& bendAngle(model::AnemoneSettings& s) {
    return s.shape.bendAngle;
}
inline reef::Vec3f& bendAxis(model::AnemoneSettings& s) {
    return s.shape.bendAxis;
}
inline float& capScale(model::AnemoneSettings& s) {
    return s.shape.capScale;
}
inline int32_t& tentaclesInLine(model::AnemoneSettings& s) {
    return s.tentacles.inLine;
}
inline int32_t& numberOfLines(model::AnemoneSettings& s) {
    return s.tentacles.lines;
}
inline float& tentacleRadius(model::AnemoneSettings& s) {
    return s.tentacles.radius;
}
inline float& tentacleHeight(model::AnemoneSettings& s) {
    return s.tentacles.height;
}
inline bool& tentacleCylindrical(model::AnemoneSettings& s) {
    return s.tentacles.cylindrical;
}
inline bool& tentacleContacts(model::AnemoneSettings& s) {
    return s.tentacles.contacts;
}

}  // namespace fields
}  // namespace thalorin::test
