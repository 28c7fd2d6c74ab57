#pragma once
// What the glTF writers share: one buffer laid out front to back, each array
// in a view of its own described by an accessor, a mesh's triangle primitive
// with the five attributes every exported vertex carries and the one
// material, and the file itself written as it goes: the JSON a piece at a
// time, the buffer a view at a time, so that no copy of the whole file is
// ever held. The bytes are those tinygltf writes for the same model, but for
// the material's base colour, written out although it is the default; only
// the parts of glTF these exports use are written (no images, textures,
// cameras, extensions or extras).

#include <tiny_gltf.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "framework/math/Vector.h"
#include "io/MeshExport.h"

namespace thalorin::io {

// A zero or non-finite normal has no direction to keep: it points up the z axis.
reef::Vec3f unitNormal(const reef::Vec3f& n);

// The gradient's colours are shown on screen as they are, so they are sRGB;
// glTF holds vertex colours linear. The exact sRGB curve, clamped to 0..1.
float srgbToLinear(float channel);

// Lays out the model's one buffer, each array at a multiple of four bytes.
// An array's bytes are made when the buffer is written: whatever its fill
// reads must outlive writeBuffer().
class GltfBuilder {
public:
    explicit GltfBuilder(tinygltf::Model& model);

    // The accessor of `count` elements whose bytes `write` fills, in a view
    // for `target` (0: none, as for animation and skin data).
    template <typename Write>
    int add(size_t count, int type, int componentType, int target, size_t elementBytes,
            Write write) {
        reserve(count * elementBytes, target,
                std::function<void(unsigned char*)>(std::move(write)));
        return addAccessor(count, type, componentType);
    }

    tinygltf::Accessor& accessor(int i) { return model_.accessors[size_t(i)]; }
    // The model's one material, made on first use: white, not metallic, so
    // that readers show the vertex colours (COLOR_0 multiplies the base colour).
    int material();
    // The buffer's bytes so far.
    size_t bytes() const { return used_; }
    // Fills the views in order and hands each to `out`, padding included.
    void writeBuffer(const ByteSink& out) const;

private:
    // A new view of `bytes` at the end of what is used, rounded up to four bytes.
    void reserve(size_t bytes, int target, std::function<void(unsigned char*)> write);
    int addAccessor(size_t count, int type, int componentType);

    tinygltf::Model& model_;
    int material_ = -1;
    size_t used_ = 0;
    std::vector<std::function<void(unsigned char*)>> fills_;  // one a view
};

// Bytes the buffer takes for `mesh` through addMeshPrimitive.
size_t meshPrimitiveBytes(const ExportedMesh& mesh);

// The triangle primitive of `parts` one after the other, each part's indices
// moved past the vertices before it: positions times `scale` with their
// bounds, unit normals, texture coordinates, linear colours, heights
// ("_HEIGHT") and indices, with the builder's material. The parts must
// outlive the buffer's writing.
tinygltf::Primitive addMeshPrimitive(GltfBuilder& builder,
                                     const std::vector<const ExportedMesh*>& parts,
                                     double scale = 1.0);

// Writes the model as a .glb (binary) or a .gltf with its buffer embedded
// (base64, 4/3 of its bytes), the buffer from `builder` (none without one).
// Throws what a fill or `out` throws.
void writeGltfModel(const tinygltf::Model& model, const GltfBuilder* builder, bool binary,
                    const ByteSink& out);

// The bytes a file of `bufferBytes` takes beyond its JSON: the .glb's header
// and chunk headers, or the .gltf's base64 text.
double gltfContainerBytes(double bufferBytes, bool binary);

}  // namespace thalorin::io
