#pragma once
// The fields of the anemone's settings as plain functions, for tables of
// cases that name a field, and the store-and-rebuild a panel setter does.

#include <type_traits>

#include "model/AnemoneModel.h"
#include "model/AnemoneSettings.h"

namespace thalorin {

template <typename T>
using SettingsField = T& (*)(AnemoneSettings&);

// Stores `value` into `field` of `look`, then rebuilds `model` from `look`,
// which may store a limited value back, as the panel's setters do.
template <typename T>
void setAndRebuild(AnemoneModel& model, AnemoneSettings& look, SettingsField<T> field,
                   typename std::common_type<T>::type value) {
    field(look) = value;
    model.rebuild(look);
}

namespace fields {

inline float& bottomRadius(AnemoneSettings& s) {
    return s.shape.bottomRadius;
}
inline float& topRadius(AnemoneSettings& s) {
    return s.shape.topRadius;
}
inline float& bodyHeight(AnemoneSettings& s) {
    return s.shape.bodyHeight;
}
inline float& middleRadius(AnemoneSettings& s) {
    return s.shape.middleRadius;
}
inline float& middleHeight(AnemoneSettings& s) {
    return s.shape.middleHeight;
}
inline int32_t& radialSegments(AnemoneSettings& s) {
    return s.shape.radialSegments;
}
inline int32_t& heightSegments(AnemoneSettings& s) {
    return s.shape.heightSegments;
}
inline int32_t& numWaves(AnemoneSettings& s) {
    return s.shape.numWaves;
}
inline float& waveSize(AnemoneSettings& s) {
    return s.shape.waveSize;
}
inline float& soleClamp(AnemoneSettings& s) {
    return s.shape.soleClamp;
}
inline float& bendAngle(AnemoneSettings& s) {
    return s.shape.bendAngle;
}
inline reef::Vec3f& bendAxis(AnemoneSettings& s) {
    return s.shape.bendAxis;
}
inline float& capScale(AnemoneSettings& s) {
    return s.shape.capScale;
}
inline int32_t& tentaclesInLine(AnemoneSettings& s) {
    return s.tentacles.inLine;
}
inline int32_t& numberOfLines(AnemoneSettings& s) {
    return s.tentacles.lines;
}
inline float& tentacleRadius(AnemoneSettings& s) {
    return s.tentacles.radius;
}
inline float& tentacleHeight(AnemoneSettings& s) {
    return s.tentacles.height;
}
inline bool& tentacleCylindrical(AnemoneSettings& s) {
    return s.tentacles.cylindrical;
}
inline bool& tentacleContacts(AnemoneSettings& s) {
    return s.tentacles.contacts;
}

}  // namespace fields
}  // namespace thalorin
