#pragma once
// What the glTF writers share: one buffer filled front to back, each array in
// a view of its own described by an accessor, and a mesh's triangle primitive
// with the five attributes every exported vertex carries.

#include <tiny_gltf.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/math/Vector.h"
#include "io/MeshExport.h"

namespace thalorin::io {

// A zero or non-finite normal has no direction to keep: it points up the z axis.
reef::Vec3f unitNormal(const reef::Vec3f& n);

// Appends arrays to the model's one buffer, each at a multiple of four bytes.
class GltfBuilder {
public:
    // `bytes`: what the buffer is expected to take, allocated beforehand.
    GltfBuilder(tinygltf::Model& model, size_t bytes);

    // The accessor of `count` elements whose bytes `write` fills, in a view
    // for `target` (0: none, as for animation and skin data).
    template <typename Write>
    int add(size_t count, int type, int componentType, int target, size_t elementBytes,
            Write write) {
        write(reserve(count * elementBytes, target));
        return addAccessor(count, type, componentType);
    }

    // A copy of `values`: unsigned 32-bit indices, or floats.
    template <typename T>
    int addCopy(const std::vector<T>& values, int type) {
        static_assert(sizeof(T) % 4 == 0, "views stay four-byte aligned");
        const bool indices = type == TINYGLTF_TYPE_SCALAR && std::is_integral_v<T>;
        const int target =
            indices ? TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER : TINYGLTF_TARGET_ARRAY_BUFFER;
        const int component = std::is_integral_v<T> ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT
                                                    : TINYGLTF_COMPONENT_TYPE_FLOAT;
        return add(values.size(), type, component, target, sizeof(T), [&](unsigned char* data) {
            std::memcpy(data, values.data(), values.size() * sizeof(T));
        });
    }

    tinygltf::Accessor& accessor(int i) { return model_.accessors[size_t(i)]; }

private:
    // A new view of `bytes` at the end of what is used, rounded up to four bytes.
    unsigned char* reserve(size_t bytes, int target);
    int addAccessor(size_t count, int type, int componentType);

    tinygltf::Model& model_;
    size_t used_ = 0;
};

// Bytes the buffer takes for `mesh` through addMeshPrimitive.
size_t meshPrimitiveBytes(const ExportedMesh& mesh);

// The triangle primitive of `mesh`: positions with their bounds, unit
// normals, texture coordinates, colours, heights ("_HEIGHT") and indices.
tinygltf::Primitive addMeshPrimitive(GltfBuilder& builder, const ExportedMesh& mesh);

// The model as a .glb (binary) or a .gltf with its buffer embedded.
std::string encodeGltfModel(tinygltf::Model& model, bool binary);

}  // namespace thalorin::io
