#pragma once
// The anemone's look as plain settings, with the values the program starts
// with: the body's shape and the tentacles, which the model is built from
// (AnemoneModel::rebuild), and the colour gradient the passes and the
// exported meshes colour it with by height. The panel binds these fields;
// presets, the undo history and the random looks read and write them through
// the panel's table (parameters/ParameterTable.h).

#include <cstdint>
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
    GradientSettings gradient;
};

}  // namespace thalorin::model
