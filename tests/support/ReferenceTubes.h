#pragma once
// The tentacle tubes of a model built one after another into growable arrays,
// from its chains as they stand: the reference the model's own build (each
// tube in its range of the mesh, on every core, beside the physics step) is
// held to, bit for bit. Heights are divided by their largest when it is above
// 0, as an update and a rebuild divide them.

#include <cstdint>
#include <vector>

#include "framework/math/Vector.h"
#include "model/AnemoneModel.h"

namespace thalorin::test {

struct ReferenceTubes {
    std::vector<reef::Vec3f> positions;
    std::vector<reef::Vec3f> normals;
    std::vector<reef::Vec2f> texCoords;
    std::vector<uint32_t> indices;
    std::vector<float> heights;

    // What the model's next update() shows, read before it (or what its
    // rebuild() shows, read after it).
    explicit ReferenceTubes(const model::AnemoneModel& model);
};

}  // namespace thalorin::test
