#pragma once
// The anemone's look as plain settings, with the values the program starts
// with: the body's shape, the tentacles and the water current, which the
// model is built from (AnemoneModel::rebuild), and the colour gradient the passes and the
// exported meshes colour it with by height. They are part of the look
// (parameters/LookSettings.h), which the panel, presets, the undo history and
// the random looks read and write.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <vector>

#include "framework/math/Color.h"
#include "framework/math/Vector.h"

namespace thalorin::model {

// The body of revolution: rings from the sole up, a waist, waves round the
// sole, a bend of the spine and the dome on top.
struct ShapeSettings {
    float bottomRadius = 100;
    float topRadius = 70;
    float bodyHeight = 200;  // arc length of the spine when bent
    float middleRadius = 60;
    float middleHeight = 0.9f;  // waist position as a fraction of bodyHeight
    int32_t radialSegments = 50;
    int32_t heightSegments = 20;
    int32_t numWaves = 10;
    float waveSize = 0.1f;
    float soleClamp = 0.2f;  // height fraction up to which the sole waves reach
    float bendAngle = 0;     // degrees
    reef::Vec3f bendAxis{0, 0, 1};
    float capScale = 0.25f;  // dome height = 2 * capScale * topRadius
};

// The tentacles on the dome: lines of them from the rim inwards, each a chain
// of capsules in the physics world.
struct TentacleSettings {
    // Tentacles on the outer line; each line further in holds fewer.
    int32_t inLine = 20;
    int32_t lines = 4;
    // A capsule's radius and length.
    float radius = 5;
    float height = 10;
    // Cylinders with a rounded tip, in place of tubes ending in a ball.
    bool cylindrical = false;
    // Whether tentacle links collide with each other as well as with the
    // ball; without, the world also solves them in one batch
    // (PhysicsWorld::setTentacleContacts).
    bool contacts = true;
};

// The water current: a smooth force field over space that changes slowly in
// time. Each moving link is pushed by
//   strength * ((sin x + cos(f0 t))^2 sin(f1 t),
//               sin(z x + x) cos(f2 t),
//               cos(y x + z) cos(f3 t))
// at the current's time t (the clock's times `speed`), with x, y, z its
// position divided by `reach`, and the force turned about the vertical axis
// by `direction`.
struct CurrentSettings {
    float strength = 400;
    // The field's length scale, in the world's units.
    float reach = 100;
    // How fast each of the four time factors turns, in radians a second.
    float frequencies[4] = {0.3f, 0.2f, 0.14f, 0.4f};
    // How fast the current's time runs against the clock's; the physics
    // steps at its own rate whatever it is.
    float speed = 1;
    // Degrees about the vertical axis, counter-clockwise seen from above.
    float direction = 0;
};

// The colour stops from the sole (start 0) to the top (start 1).
struct GradientSettings {
    std::vector<reef::Color> colors = {byteColor(80, 33, 20),    byteColor(173, 56, 65),
                                       byteColor(238, 128, 157), byteColor(249, 152, 92),
                                       byteColor(247, 204, 222), byteColor(255, 255, 255)};
    std::vector<float> starts = {0.0f, 0.35f, 0.63f, 0.78f, 0.88f, 1.0f};

    static reef::Color byteColor(int r, int g, int b) {
        return reef::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                           static_cast<float>(b) / 255.0f);
    }
};

struct AnemoneSettings {
    ShapeSettings shape;
    TentacleSettings tentacles;
    CurrentSettings current;
    GradientSettings gradient;
};

// Equal when every field is: what the undo history and the gallery compare.
inline bool operator==(const ShapeSettings& a, const ShapeSettings& b) {
    const auto fields = [](const ShapeSettings& s) {
        return std::tie(s.bottomRadius, s.topRadius, s.bodyHeight, s.middleRadius, s.middleHeight,
                        s.radialSegments, s.heightSegments, s.numWaves, s.waveSize, s.soleClamp,
                        s.bendAngle, s.bendAxis, s.capScale);
    };
    return fields(a) == fields(b);
}
inline bool operator==(const TentacleSettings& a, const TentacleSettings& b) {
    const auto fields = [](const TentacleSettings& t) {
        return std::tie(t.inLine, t.lines, t.radius, t.height, t.cylindrical, t.contacts);
    };
    return fields(a) == fields(b);
}
inline bool operator==(const CurrentSettings& a, const CurrentSettings& b) {
    return a.strength == b.strength && a.reach == b.reach &&
           std::equal(std::begin(a.frequencies), std::end(a.frequencies),
                      std::begin(b.frequencies)) &&
           a.speed == b.speed && a.direction == b.direction;
}
inline bool operator==(const GradientSettings& a, const GradientSettings& b) {
    return a.colors == b.colors && a.starts == b.starts;
}
inline bool operator==(const AnemoneSettings& a, const AnemoneSettings& b) {
    return a.shape == b.shape && a.tentacles == b.tentacles && a.current == b.current &&
           a.gradient == b.gradient;
}

}  // namespace thalorin::model
