#include "io/GltfBuilder.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace thalorin::io {

reef::Vec3f unitNormal(const reef::Vec3f& n) {
    const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    if (!(length > 0) || !std::isfinite(length)) {
        return {0, 0, 1};
    }
    return {float(n.x / length), float(n.y / length), float(n.z / length)};
}

GltfBuilder::GltfBuilder(tinygltf::Model& model, size_t bytes) : model_(model) {
    model_.buffers.emplace_back();
    model_.buffers.back().data.reserve(bytes);
}

unsigned char* GltfBuilder::reserve(size_t bytes, int target) {
    std::vector<unsigned char>& data = model_.buffers[0].data;
    data.resize(used_ + (bytes + 3) / 4 * 4);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = used_;
    view.byteLength = bytes;
    view.target = target;
    model_.bufferViews.push_back(std::move(view));
    unsigned char* start = data.data() + used_;
    used_ += (bytes + 3) / 4 * 4;
    return start;
}

int GltfBuilder::addAccessor(size_t count, int type, int componentType) {
    tinygltf::Accessor accessor;
    accessor.bufferView = int(model_.bufferViews.size()) - 1;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model_.accessors.push_back(std::move(accessor));
    return int(model_.accessors.size()) - 1;
}

size_t meshPrimitiveBytes(const ExportedMesh& mesh) {
    constexpr size_t kVertexBytes =
        sizeof(reef::Vec3f) * 2 + sizeof(reef::Vec2f) + sizeof(reef::Color) + sizeof(float);
    return mesh.positions.size() * kVertexBytes + mesh.indices.size() * 4;
}

tinygltf::Primitive addMeshPrimitive(GltfBuilder& builder, const ExportedMesh& mesh) {
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;

    const int positions = builder.addCopy(mesh.positions, TINYGLTF_TYPE_VEC3);
    std::vector<double> low(3, std::numeric_limits<double>::infinity());
    std::vector<double> high(3, -std::numeric_limits<double>::infinity());
    for (const reef::Vec3f& p : mesh.positions) {
        for (int axis = 0; axis < 3; ++axis) {
            low[size_t(axis)] = std::min(low[size_t(axis)], double(p[axis]));
            high[size_t(axis)] = std::max(high[size_t(axis)], double(p[axis]));
        }
    }
    builder.accessor(positions).minValues = std::move(low);
    builder.accessor(positions).maxValues = std::move(high);
    primitive.attributes["POSITION"] = positions;

    primitive.attributes["NORMAL"] =
        builder.add(mesh.normals.size(), TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                    TINYGLTF_TARGET_ARRAY_BUFFER, sizeof(reef::Vec3f), [&](unsigned char* data) {
                        for (const reef::Vec3f& n : mesh.normals) {
                            const reef::Vec3f unit = unitNormal(n);
                            std::memcpy(data, &unit, sizeof unit);
                            data += sizeof unit;
                        }
                    });
    primitive.attributes["TEXCOORD_0"] = builder.addCopy(mesh.texCoords, TINYGLTF_TYPE_VEC2);
    primitive.attributes["COLOR_0"] = builder.addCopy(mesh.colors, TINYGLTF_TYPE_VEC3);
    // An attribute of our own: glTF wants its name to start with "_".
    primitive.attributes["_HEIGHT"] = builder.addCopy(mesh.heights, TINYGLTF_TYPE_SCALAR);
    primitive.indices = builder.addCopy(mesh.indices, TINYGLTF_TYPE_SCALAR);
    return primitive;
}

std::string encodeGltfModel(tinygltf::Model& model, bool binary) {
    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToStream(&model, out, false, binary) || !out) {
        throw std::runtime_error("the glTF encoder failed");
    }
    return out.str();
}

}  // namespace thalorin::io
