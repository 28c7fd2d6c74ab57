#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/math/Vector.h"

namespace thalorin::model {

// The five growable arrays a geometry primitive appends to. One vertex is one
// entry in each of positions, normals, texCoords and heights; indices refer to
// positions of the same target. The arrays must outlive the target.
struct GeometryTarget {
    std::vector<reef::Vec3f>& positions;
    std::vector<reef::Vec3f>& normals;
    std::vector<uint32_t>& indices;
    std::vector<reef::Vec2f>& texCoords;
    std::vector<float>& heights;

    size_t vertexCount() const { return positions.size(); }
    // Empties all five arrays, keeping their capacity.
    void clear() const {
        positions.clear();
        normals.clear();
        indices.clear();
        texCoords.clear();
        heights.clear();
    }
};

// A run of arrays sized beforehand, which primitives fill from the front
// instead of growing them: one tube's share of the tentacle mesh, so that
// threads can fill their tubes side by side. Indices count from firstVertex,
// the run's place in the whole vertex array, as they would in a GeometryTarget
// holding everything before the run. Writing past a capacity is a programmer
// error (asserted).
struct GeometryRange {
    reef::Vec3f* positions = nullptr;
    reef::Vec3f* normals = nullptr;
    reef::Vec2f* texCoords = nullptr;
    float* heights = nullptr;
    // Null when the run's indices are in place already (they depend on the
    // counts alone): primitives then only count them.
    uint32_t* indices = nullptr;
    // Whether the run's heights and the texture coordinates that depend only
    // on the counts and heights are in place already: primitives then write
    // only the positions, the normals and the texture coordinates that follow
    // the frame (a sole disc's rim).
    bool constantsInPlace = false;
    size_t firstVertex = 0;
    size_t vertexCapacity = 0;
    size_t indexCapacity = 0;
    // How much has been filled so far.
    size_t vertexCount = 0;
    size_t indexCount = 0;
};

}  // namespace thalorin::model
