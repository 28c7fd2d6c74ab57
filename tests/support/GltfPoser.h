#pragma once
// Our own reading of an animated glTF file: every mesh of the default scene
// posed at a time of an animation, as glTF 2.0 defines it. Node hierarchy
// (translation, rotation, scale or a matrix); the animation's channels
// sampled (STEP, or LINEAR with rotations slerped); skinned meshes by linear
// blend skinning, each vertex by the weighted sum of its joints' matrices
// (the joint's global matrix after its inverse bind matrix); normals by the
// inverse transpose of the same matrix. Double precision throughout, so that
// what it finds is the file's, not its own rounding.
// Known limitation: no cubic-spline sampling, no morph targets, no sparse
// accessors; a file that needs them is refused with the reason.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/math/Color.h"
#include "framework/math/Vector.h"

namespace tinygltf {
class Model;
}

namespace thalorin::test {

using Vec3d = std::array<double, 3>;

// A mesh node's one triangle primitive in world space.
struct PosedMesh {
    std::string name;  // the node's
    bool skinned = false;
    std::vector<Vec3d> positions;
    std::vector<Vec3d> normals;  // unit length
    std::vector<reef::Vec2f> texCoords;
    std::vector<reef::Color> colors;
    std::vector<float> heights;  // "_HEIGHT"
    std::vector<uint32_t> indices;
};

class GltfPoser {
public:
    // Reads a .glb or .gltf file; error() says why it could not.
    explicit GltfPoser(const std::string& path);
    ~GltfPoser();

    const std::string& error() const { return error_; }
    std::vector<std::string> animationNames() const;
    // The skins' joint counts, in the file's order.
    std::vector<size_t> skinJointCounts() const;
    // The key times of the animation: its samplers' inputs, merged.
    std::vector<double> keyTimes(const std::string& animation) const;
    // The largest turn, in degrees, between consecutive keys of any rotation
    // channel of the animation, as LINEAR sampling takes it (q and -q apart
    // make a whole turn).
    double largestKeyTurn(const std::string& animation) const;
    // Every node of the default scene that holds a mesh, depth first in the
    // scene's order, posed at `time` of `animation` (empty: the nodes as they
    // stand). Throws std::runtime_error on what it cannot read.
    std::vector<PosedMesh> pose(const std::string& animation, double time) const;

private:
    std::unique_ptr<tinygltf::Model> model_;
    std::string error_;
};

}  // namespace thalorin::test
