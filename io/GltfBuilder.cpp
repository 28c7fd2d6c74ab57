// [SECTION] The buffer's layout
// [SECTION] Meshes
// [SECTION] JSON, as tinygltf writes it
// [SECTION] The file

#include "io/GltfBuilder.h"

#include <algorithm>
#include <boost/archive/iterators/base64_from_binary.hpp>
#include <boost/archive/iterators/transform_width.hpp>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace thalorin::io {

// [SECTION] The buffer's layout

reef::Vec3f unitNormal(const reef::Vec3f& n) {
    // The length is taken in double, so a float component near 1e20, whose square does not fit a
    // float, still gives a finite length.
    const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    // A zero, infinite or NaN length (NaN fails `length > 0`) gives the +z unit vector, so every
    // written normal has length one.
    if (!(length > 0) || !std::isfinite(length)) {
        return {0, 0, 1};
    }
    return {float(n.x / length), float(n.y / length), float(n.z / length)};
}

float srgbToLinear(float channel) {
    const double c = std::clamp(double(channel), 0.0, 1.0);
    return float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

// Buffer 0 exists from the start, because reserve points every view at buffer 0.
GltfBuilder::GltfBuilder(tinygltf::Model& model) : model_(model) {
    model_.buffers.emplace_back();
}

// Adds the one shared material on the first call, while material_ is negative, and caches its
// index. Later calls return that same index, so every primitive shares it.
int GltfBuilder::material() {
    if (material_ < 0) {
        tinygltf::Material material;
        material.name = "anemone";
        material.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
        material.pbrMetallicRoughness.metallicFactor = 0.0;
        // A soft sheen, as the tissue shows on screen.
        material.pbrMetallicRoughness.roughnessFactor = 0.6;
        model_.materials.push_back(std::move(material));
        material_ = int(model_.materials.size()) - 1;
    }
    return material_;
}

// Appends a view of `bytes` at offset used_ and stores `write` to fill it later. writeBuffer pairs
// fills_[i] with bufferViews[i], so every buffer view has to be added here, in this order.
void GltfBuilder::reserve(size_t bytes, int target, std::function<void(unsigned char*)> write) {
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = used_;
    view.byteLength = bytes;
    view.target = target;
    model_.bufferViews.push_back(std::move(view));
    fills_.push_back(std::move(write));
    // used_ grows by `bytes` rounded up to four, so the next view starts 4-byte aligned, as its
    // float and uint32 components need. Example: a view of 10 bytes moves used_ on by 12.
    used_ += (bytes + 3) / 4 * 4;
}

// The accessor refers to the view added last, so it has to be made right after the reserve for its
// data. It starts at that view's byte 0.
int GltfBuilder::addAccessor(size_t count, int type, int componentType) {
    tinygltf::Accessor accessor;
    accessor.bufferView = int(model_.bufferViews.size()) - 1;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    model_.accessors.push_back(std::move(accessor));
    return int(model_.accessors.size()) - 1;
}

// Builds one view at a time in a zeroed block rounded up to four bytes, runs its fill and sends
// the block on. Padding bytes are therefore zero, and memory never holds the whole buffer.
void GltfBuilder::writeBuffer(const ByteSink& out) const {
    std::vector<unsigned char> view;
    for (size_t i = 0; i < fills_.size(); ++i) {
        const size_t bytes = model_.bufferViews[i].byteLength;
        view.assign((bytes + 3) / 4 * 4, 0);
        fills_[i](view.data());
        out(reinterpret_cast<const char*>(view.data()), view.size());
    }
}

// [SECTION] Meshes

size_t meshPrimitiveBytes(const ExportedMesh& mesh) {
    // Per vertex: a position and a normal, a texture coordinate, a colour and a height; each index
    // takes four bytes.
    constexpr size_t kVertexBytes =
        sizeof(reef::Vec3f) * 2 + sizeof(reef::Vec2f) + sizeof(reef::Color) + sizeof(float);
    return mesh.positions.size() * kVertexBytes + mesh.indices.size() * 4;
}

// Joins `parts` into one triangle primitive. Their data is copied only when writeBuffer runs the
// fills, which hold the part pointers, so the meshes must outlive that call.
tinygltf::Primitive addMeshPrimitive(GltfBuilder& builder,
                                     const std::vector<const ExportedMesh*>& parts, double scale) {
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = builder.material();
    size_t vertices = 0;
    size_t indices = 0;
    for (const ExportedMesh* part : parts) {
        vertices += part->positions.size();
        indices += part->indices.size();
    }
    // Each part's elements of `field` in turn, through `put`.
    const auto each = [parts](auto field, auto put) {
        return [parts, field, put](unsigned char* data) {
            for (const ExportedMesh* part : parts) {
                for (const auto& value : part->*field) {
                    data = put(data, value);
                }
            }
        };
    };
    const auto copy = [](unsigned char* data, const auto& value) {
        std::memcpy(data, &value, sizeof value);
        return data + sizeof value;
    };
    // Scaled in double, then narrowed to float.
    const auto scaled = [scale](const reef::Vec3f& p) {
        return reef::Vec3f(float(p.x * scale), float(p.y * scale), float(p.z * scale));
    };

    const int positions = builder.add(
        vertices, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER,
        sizeof(reef::Vec3f),
        each(&ExportedMesh::positions, [scaled, copy](unsigned char* data, const reef::Vec3f& p) {
            return copy(data, scaled(p));
        }));
    // The bounds are taken from the scaled values, so they match the bytes written under POSITION,
    // whose accessor glTF requires to state min and max.
    std::vector<double> low(3, std::numeric_limits<double>::infinity());
    std::vector<double> high(3, -std::numeric_limits<double>::infinity());
    for (const ExportedMesh* part : parts) {
        for (const reef::Vec3f& position : part->positions) {
            const reef::Vec3f p = scaled(position);
            for (int axis = 0; axis < 3; ++axis) {
                low[size_t(axis)] = std::min(low[size_t(axis)], double(p[axis]));
                high[size_t(axis)] = std::max(high[size_t(axis)], double(p[axis]));
            }
        }
    }
    builder.accessor(positions).minValues = std::move(low);
    builder.accessor(positions).maxValues = std::move(high);
    primitive.attributes["POSITION"] = positions;

    // Normals are made unit length as they are written.
    primitive.attributes["NORMAL"] =
        builder.add(vertices, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT,
                    TINYGLTF_TARGET_ARRAY_BUFFER, sizeof(reef::Vec3f),
                    each(&ExportedMesh::normals, [copy](unsigned char* data, const reef::Vec3f& n) {
                        return copy(data, unitNormal(n));
                    }));
    primitive.attributes["TEXCOORD_0"] = builder.add(
        vertices, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER,
        sizeof(reef::Vec2f), each(&ExportedMesh::texCoords, copy));
    // Written as linear RGB floats, converted from sRGB by srgbToLinear.
    primitive.attributes["COLOR_0"] = builder.add(
        vertices, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER,
        sizeof(reef::Color),
        each(&ExportedMesh::colors, [copy](unsigned char* data, const reef::Color& c) {
            return copy(data, reef::Color(srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b)));
        }));
    // An attribute of our own: glTF wants its name to start with "_".
    primitive.attributes["_HEIGHT"] = builder.add(
        vertices, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TARGET_ARRAY_BUFFER,
        sizeof(float), each(&ExportedMesh::heights, copy));
    // Each part's indices are moved past the vertices of the parts before it. Example: after a
    // first part of 4 vertices, the second part's index 0 is written as 4.
    primitive.indices = builder.add(
        indices, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
        TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, sizeof(uint32_t), [parts](unsigned char* data) {
            uint32_t first = 0;
            for (const ExportedMesh* part : parts) {
                for (uint32_t index : part->indices) {
                    const uint32_t moved = first + index;
                    std::memcpy(data, &moved, sizeof moved);
                    data += sizeof moved;
                }
                first += uint32_t(part->positions.size());
            }
        });
    return primitive;
}

// [SECTION] JSON, as tinygltf writes it

namespace {

using Json = nlohmann::json;

// Each object as tinygltf's serializer makes it: optional members left out
// at their defaults, keys in order (the library's objects sort them).

const char* typeName(int type) {
    // An unknown type gives an empty name.
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return "SCALAR";
        case TINYGLTF_TYPE_VEC2:
            return "VEC2";
        case TINYGLTF_TYPE_VEC3:
            return "VEC3";
        case TINYGLTF_TYPE_VEC4:
            return "VEC4";
        case TINYGLTF_TYPE_MAT2:
            return "MAT2";
        case TINYGLTF_TYPE_MAT3:
            return "MAT3";
        case TINYGLTF_TYPE_MAT4:
            return "MAT4";
    }
    return "";
}

// An empty vector leaves the member out.
template <typename T>
void putArray(Json& o, const char* key, const std::vector<T>& values) {
    if (!values.empty()) {
        o[key] = values;
    }
}

// An index glTF leaves out when there is none (-1).
void putIndex(Json& o, const char* key, int index) {
    if (index >= 0) {
        o[key] = index;
    }
}

void putName(Json& o, const std::string& name) {
    if (!name.empty()) {
        o["name"] = name;
    }
}

// Accessors of integer components get their min and max as integers, cut from the stored doubles.
Json accessorJson(const tinygltf::Accessor& a) {
    Json o;
    putIndex(o, "bufferView", a.bufferView);
    if (a.byteOffset != 0) {
        o["byteOffset"] = int(a.byteOffset);
    }
    o["componentType"] = a.componentType;
    o["count"] = a.count;
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
        a.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE) {
        putArray(o, "min", a.minValues);
        putArray(o, "max", a.maxValues);
    } else {
        putArray(o, "min", std::vector<int>(a.minValues.begin(), a.minValues.end()));
        putArray(o, "max", std::vector<int>(a.maxValues.begin(), a.maxValues.end()));
    }
    if (a.normalized) {
        o["normalized"] = true;
    }
    o["type"] = typeName(a.type);
    putName(o, a.name);
    return o;
}

// Every member of a channel, and of a sampler below, is written, with no defaults left out.
Json channelJson(const tinygltf::AnimationChannel& c) {
    return {{"sampler", c.sampler}, {"target", {{"node", c.target_node}, {"path", c.target_path}}}};
}

Json samplerJson(const tinygltf::AnimationSampler& s) {
    return {{"input", s.input}, {"output", s.output}, {"interpolation", s.interpolation}};
}

Json assetJson(const tinygltf::Asset& asset) {
    Json o;
    if (!asset.generator.empty()) {
        o["generator"] = asset.generator;
    }
    if (!asset.copyright.empty()) {
        o["copyright"] = asset.copyright;
    }
    // An asset without a version is written as glTF 2.0.
    o["version"] = asset.version.empty() ? "2.0" : asset.version;
    return o;
}

Json bufferViewJson(const tinygltf::BufferView& view) {
    Json o;
    o["buffer"] = view.buffer;
    o["byteLength"] = view.byteLength;
    // A stride under 4, such as an unset 0, is left out.
    if (view.byteStride >= 4) {
        o["byteStride"] = view.byteStride;
    }
    if (view.byteOffset > 0) {
        o["byteOffset"] = view.byteOffset;
    }
    // Any target but the two vertex and index targets is left out.
    if (view.target == TINYGLTF_TARGET_ARRAY_BUFFER ||
        view.target == TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER) {
        o["target"] = view.target;
    }
    putName(o, view.name);
    return o;
}

Json meshJson(const tinygltf::Mesh& mesh) {
    Json primitives = Json::array();
    for (const tinygltf::Primitive& p : mesh.primitives) {
        Json primitive;
        // Starts as an object, so a primitive without attributes still writes {}.
        Json attributes = Json::object();
        for (const auto& [name, accessor] : p.attributes) {
            attributes[name] = accessor;
        }
        primitive["attributes"] = std::move(attributes);
        putIndex(primitive, "indices", p.indices);
        putIndex(primitive, "material", p.material);
        primitive["mode"] = p.mode;
        primitives.push_back(std::move(primitive));
    }
    Json o;
    o["primitives"] = std::move(primitives);
    putArray(o, "weights", mesh.weights);
    putName(o, mesh.name);
    return o;
}

// The base colour is written although white is glTF's default: a reader
// finds stated what the vertex colours multiply.
Json materialJson(const tinygltf::Material& material) {
    const tinygltf::PbrMetallicRoughness& pbr = material.pbrMetallicRoughness;
    Json o;
    putName(o, material.name);
    o["pbrMetallicRoughness"] = {{"baseColorFactor", pbr.baseColorFactor},
                                 {"metallicFactor", pbr.metallicFactor},
                                 {"roughnessFactor", pbr.roughnessFactor}};
    return o;
}

Json nodeJson(const tinygltf::Node& node) {
    Json o;
    putArray(o, "translation", node.translation);
    putArray(o, "rotation", node.rotation);
    putArray(o, "scale", node.scale);
    putArray(o, "matrix", node.matrix);
    putIndex(o, "mesh", node.mesh);
    putIndex(o, "skin", node.skin);
    putIndex(o, "camera", node.camera);
    putArray(o, "weights", node.weights);
    putName(o, node.name);
    putArray(o, "children", node.children);
    return o;
}

Json sceneJson(const tinygltf::Scene& scene) {
    Json o;
    putArray(o, "nodes", scene.nodes);
    putName(o, scene.name);
    return o;
}

Json skinJson(const tinygltf::Skin& skin) {
    Json o;
    putArray(o, "joints", skin.joints);
    putIndex(o, "inverseBindMatrices", skin.inverseBindMatrices);
    putIndex(o, "skeleton", skin.skeleton);
    putName(o, skin.name);
    return o;
}

// Writes an object's members in the order of their keys, each array an
// element at a time.
class JsonWriter {
public:
    // Members go in the order the caller gives them, so the caller keeps the keys sorted. Example:
    // key("a"), a value, key("b"), a value and end() give {"a":…,"b":…}.
    explicit JsonWriter(const ByteSink& out) : out_(out) {}

    void text(const std::string& s) { out_(s.data(), s.size()); }

    void key(const char* name) {
        // The first key opens the object and each later key is preceded by a comma.
        text(std::string(first_ ? "{\"" : ",\"") + name + "\":");
        first_ = false;
    }

    // A member left out when it has no elements.
    template <typename T, typename ToJson>
    void array(const char* name, const std::vector<T>& items, ToJson toJson) {
        if (!items.empty()) {
            key(name);
            elements(items, toJson);
        }
    }

    template <typename T, typename ToJson>
    void elements(const std::vector<T>& items, ToJson toJson) {
        text("[");
        for (size_t i = 0; i < items.size(); ++i) {
            text((i == 0 ? "" : ",") + toJson(items[i]).dump());
        }
        text("]");
    }

    // Closes the object, and writes {} when no member was written.
    void end() { text(first_ ? "{}" : "}"); }

private:
    // Held by reference: the sink must outlive the writer.
    const ByteSink& out_;
    bool first_ = true;
};

// An animation's channels and samplers are most of a long document: each
// is written as it is made.
void writeAnimation(const tinygltf::Animation& animation, const ByteSink& out) {
    // Keys in sorted order: channels, name, samplers. The name is dumped through nlohmann::json,
    // so it is quoted and escaped.
    JsonWriter json(out);
    json.key("channels");
    json.elements(animation.channels, channelJson);
    if (!animation.name.empty()) {
        json.key("name");
        json.text(Json(animation.name).dump());
    }
    json.key("samplers");
    json.elements(animation.samplers, samplerJson);
    json.end();
}

// The document; `buffers` writes the "buffers" member's value. Animations
// without channels are left out, as tinygltf leaves them.
void writeJson(const tinygltf::Model& model, const ByteSink& out,
               const std::function<void(JsonWriter&)>& buffers) {
    // Members are written in sorted key order, so the output follows the order of a sorted library
    // object.
    JsonWriter json(out);
    json.array("accessors", model.accessors, accessorJson);
    if (!model.animations.empty()) {
        json.key("animations");
        json.text("[");
        bool first = true;
        for (const tinygltf::Animation& animation : model.animations) {
            if (!animation.channels.empty()) {
                // Each animation writes through its own JsonWriter on the same sink; this one only
                // places the commas between them.
                json.text(first ? "" : ",");
                writeAnimation(animation, out);
                first = false;
            }
        }
        json.text("]");
    }
    json.key("asset");
    json.text(assetJson(model.asset).dump());
    json.array("bufferViews", model.bufferViews, bufferViewJson);
    if (!model.buffers.empty()) {
        json.key("buffers");
        buffers(json);
    }
    json.array("materials", model.materials, materialJson);
    json.array("meshes", model.meshes, meshJson);
    json.array("nodes", model.nodes, nodeJson);
    // -1 means no default scene, and the member is then left out.
    if (model.defaultScene > -1) {
        json.key("scene");
        json.text(Json(model.defaultScene).dump());
    }
    json.array("scenes", model.scenes, sceneJson);
    json.array("skins", model.skins, skinJson);
    json.end();
}

// [SECTION] The file

// Standard base64 with padding, three bytes at a time into four characters.
class Base64Writer {
public:
    // The pending block holds a multiple of three bytes, so each full block encodes without
    // padding. Only finish() can pad, and the concatenated text is one valid base64 string.
    explicit Base64Writer(const ByteSink& out) : out_(out), pending_(3 * 65536) {}

    void write(const char* bytes, size_t count) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes);
        while (count > 0) {
            const size_t taken = std::min(count, pending_.size() - held_);
            std::memcpy(pending_.data() + held_, data, taken);
            held_ += taken;
            data += taken;
            count -= taken;
            if (held_ == pending_.size()) {
                encode(held_);
                held_ = 0;
            }
        }
    }

    // The last bytes, padded with "=" to a group of four characters.
    void finish() {
        // Example: with 7 bytes held, 6 are encoded whole and the last byte is zero-filled to a
        // group of three. Its four characters keep the first two and get "==", and 2 held bytes
        // would end in one "=".
        const size_t whole = held_ / 3 * 3;
        encode(whole);
        const size_t rest = held_ - whole;
        if (rest > 0) {
            unsigned char group[3] = {0, 0, 0};
            std::memcpy(group, pending_.data() + whole, rest);
            std::string text = encoded(group, 3);
            // n leftover bytes carry n·8 bits, which fill n + 1 six-bit characters; the characters
            // after those are padding.
            std::fill(text.begin() + long(rest) + 1, text.end(), '=');
            out_(text.data(), text.size());
        }
        held_ = 0;
    }

private:
    using Encoder = boost::archive::iterators::base64_from_binary<
        boost::archive::iterators::transform_width<const unsigned char*, 6, 8>>;

    static std::string encoded(const unsigned char* data, size_t count) {
        return std::string(Encoder(data), Encoder(data + count));
    }

    // `count`, a multiple of three, from the start of what is held.
    void encode(size_t count) {
        if (count > 0) {
            const std::string text = encoded(pending_.data(), count);
            out_(text.data(), text.size());
        }
    }

    const ByteSink& out_;
    std::vector<unsigned char> pending_;
    size_t held_ = 0;
};

void putWord(std::string& bytes, uint32_t word) {
    // Least significant byte first whatever the host's order, as a .glb's words are stored.
    const char little[4] = {char(word & 0xff), char((word >> 8) & 0xff), char((word >> 16) & 0xff),
                            char(word >> 24)};
    bytes.append(little, 4);
}

constexpr uint32_t kGlbMagic = 0x46546C67;   // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
// The .glb header, the JSON chunk's header and the binary chunk's header.
constexpr double kGlbHeaderBytes = 12 + 8 + 8;
constexpr const char* kDataUri = "data:application/octet-stream;base64,";

}  // namespace

// A .gltf gets its buffer inline as a data URI, streamed through base64 while the JSON is written.
// A .glb gets a header, the JSON chunk and a binary chunk. A null builder writes a buffer of
// byteLength 0.
void writeGltfModel(const tinygltf::Model& model, const GltfBuilder* builder, bool binary,
                    const ByteSink& out) {
    const size_t bufferBytes = builder ? builder->bytes() : 0;
    if (!binary) {
        writeJson(model, out, [&](JsonWriter& json) {
            json.text("[{\"byteLength\":" + std::to_string(bufferBytes) + ",\"uri\":\"" + kDataUri);
            Base64Writer base64(out);
            if (builder) {
                builder->writeBuffer(
                    [&](const char* bytes, size_t count) { base64.write(bytes, count); });
            }
            base64.finish();
            json.text("\"}]");
        });
        out("\n", 1);
        return;
    }
    // The JSON chunk's length comes before it: the JSON is made twice, once
    // to count its bytes, rather than held whole.
    const auto buffers = [&](JsonWriter& writer) {
        writer.text("[{\"byteLength\":" + std::to_string(bufferBytes) + "}]");
    };
    size_t jsonBytes = 0;
    writeJson(
        model, [&jsonBytes](const char*, size_t count) { jsonBytes += count; }, buffers);
    // The JSON chunk is padded with spaces to a multiple of four. Example: 1001 bytes of JSON get
    // 3 spaces and become 1004.
    const size_t padding = (4 - jsonBytes % 4) % 4;
    jsonBytes += padding;
    // Every length in the container is a 32-bit word, so the whole file has to fit in one.
    if (jsonBytes + bufferBytes + kGlbHeaderBytes > std::numeric_limits<uint32_t>::max()) {
        throw std::invalid_argument("a .glb holds at most 4 GiB");
    }
    std::string header;
    putWord(header, kGlbMagic);
    putWord(header, 2);
    // Example: 1004 bytes of JSON and a 400-byte buffer give 12 + 8 + 1004 + 8 + 400 = 1432.
    // Without buffer bytes the binary chunk and its 8-byte header are left out.
    putWord(header, uint32_t(12 + 8 + jsonBytes + (bufferBytes > 0 ? 8 + bufferBytes : 0)));
    putWord(header, uint32_t(jsonBytes));
    putWord(header, kJsonChunk);
    out(header.data(), header.size());
    // The second pass has to write exactly the bytes counted in the first, or the lengths in the
    // header are wrong.
    writeJson(model, out, buffers);
    out("   ", padding);
    if (bufferBytes > 0) {
        std::string chunk;
        putWord(chunk, uint32_t(bufferBytes));
        putWord(chunk, kBinChunk);
        out(chunk.data(), chunk.size());
        builder->writeBuffer(out);
    }
}

// The container's bytes beyond the JSON. Example: a 100-byte buffer takes 128 in a .glb; in a
// .gltf it takes 1 + 37 characters of prefix + 4 × 34 = 174.
double gltfContainerBytes(double bufferBytes, bool binary) {
    // The .gltf's JSON ends with a newline; its buffer is base64 text.
    return binary ? kGlbHeaderBytes + bufferBytes
                  : 1 + std::strlen(kDataUri) + 4.0 * std::ceil(bufferBytes / 3.0);
}

}  // namespace thalorin::io
