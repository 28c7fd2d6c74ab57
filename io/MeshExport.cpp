// [SECTION] Meshes from the model
// [SECTION] glTF
// [SECTION] PLY
// [SECTION] OBJ
// [SECTION] Formats and files

#include "io/MeshExport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "io/AtomicFile.h"
#include "io/GltfBuilder.h"
#include "model/AnemoneModel.h"
#include "model/GradientColor.h"

namespace thalorin::io {

// glTF and the PLY header below both say little-endian; the arrays are copied
// as they lie in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the mesh files are little-endian");
// put copies a Vec2f's bytes whole as the PLY's s and t properties, so any padding in it would add
// stray bytes to each vertex record and shift every field after it.
static_assert(sizeof(reef::Vec2f) == 2 * sizeof(float), "texture coordinates are copied whole");

namespace {

// [SECTION] Meshes from the model

// The model's triangles less the flat ones. Rings of radius 0 make them: the
// poles of the tip spheres and of the domes, where one ring's vertices all
// lie on the axis (at a radius of sin(pi) r, some 1e-7 r, for the top poles).
std::vector<uint32_t> nonFlatTriangles(const std::vector<reef::Vec3f>& positions,
                                       const std::vector<uint32_t>& indices) {
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    // Only whole triples are read: with 7 indices, i takes 0 and 3, and the seventh index is
    // dropped. Testing i + 2 < size rather than i < size - 2 keeps an empty list from wrapping
    // round.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i];
        const uint32_t b = indices[i + 1];
        const uint32_t c = indices[i + 2];
        // An index past the positions skips the flat test and is kept, so check() reports it by
        // name instead of it vanishing with a dropped triangle.
        if (std::max({a, b, c}) < positions.size() &&
            isFlatTriangle(positions[a], positions[b], positions[c])) {
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    return kept;
}

// One mesh of the model copied out with a colour for each height. Colours follow the heights'
// count, not the positions', so a mismatch between the two reaches check() as an error.
ExportedMesh exported(const char* name, const model::TriangleMesh& mesh,
                      const std::vector<float>& heights, const model::GradientSettings& gradient) {
    ExportedMesh out;
    out.name = name;
    out.positions = mesh.positions();
    out.normals = mesh.normals();
    out.texCoords = mesh.texCoords();
    // The flat test reads out.positions, so the positions must be copied before this line.
    out.indices = nonFlatTriangles(out.positions, mesh.indices());
    out.heights = heights;
    out.colors.resize(heights.size());
    std::transform(heights.begin(), heights.end(), out.colors.begin(), [&](float height) {
        return model::gradientColorAt(gradient.colors, gradient.starts, height);
    });
    return out;
}

// A mesh with no positions or no triangles writes nothing in any format; writtenVertexCount counts
// it as 0 for the same reason.
bool isEmpty(const ExportedMesh& mesh) {
    return mesh.positions.empty() || mesh.indices.empty();
}

// Throws invalid_argument naming the mesh. Array lengths are checked before the indices, so by the
// index loop every array is known to be as long as the positions.
void check(const ExportedMesh& mesh) {
    const size_t count = mesh.positions.size();
    const auto sameLength = [&](size_t n, const char* what) {
        if (n != count) {
            throw std::invalid_argument("mesh " + mesh.name + ": " + std::to_string(count) +
                                        " positions but " + std::to_string(n) + " " + what);
        }
    };
    sameLength(mesh.normals.size(), "normals");
    sameLength(mesh.texCoords.size(), "texture coordinates");
    sameLength(mesh.colors.size(), "colours");
    sameLength(mesh.heights.size(), "heights");
    if (mesh.indices.size() % 3 != 0) {
        throw std::invalid_argument("mesh " + mesh.name + ": " +
                                    std::to_string(mesh.indices.size()) +
                                    " indices do not make whole triangles");
    }
    // An index under the position count is valid for every array, since all of them were just
    // checked to be that long.
    for (uint32_t index : mesh.indices) {
        if (index >= count) {
            throw std::invalid_argument("mesh " + mesh.name + ": index " + std::to_string(index) +
                                        " past its " + std::to_string(count) + " vertices");
        }
    }
}

// Every mesh is checked, empty ones too: 0 positions and 5 normals still throws. The pointers
// point into `meshes`, which must outlive the encoding, since glTF fills read through them while
// the buffer is written.
std::vector<const ExportedMesh*> checkedNonEmpty(const std::vector<ExportedMesh>& meshes) {
    std::vector<const ExportedMesh*> kept;
    for (const ExportedMesh& mesh : meshes) {
        check(mesh);
        if (!isEmpty(mesh)) {
            kept.push_back(&mesh);
        }
    }
    return kept;
}

// [SECTION] glTF

std::string encodeGltf(const std::vector<const ExportedMesh*>& meshes, bool binary) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Thalorin";
    std::optional<GltfBuilder> builder;
    // No scene without a mesh: a scene without nodes would be written as null.
    if (!meshes.empty()) {
        model.scenes.emplace_back();
        model.defaultScene = 0;
        // The builder holds a reference to `model`, which lives to the end of this function, past
        // writeGltfModel.
        builder.emplace(model);
        for (const ExportedMesh* mesh : meshes) {
            tinygltf::Mesh gltfMesh;
            gltfMesh.name = mesh->name;
            // Each mesh gets a primitive of its own, so no part's indices are moved past
            // another's.
            gltfMesh.primitives.push_back(addMeshPrimitive(*builder, {mesh}));
            model.meshes.push_back(std::move(gltfMesh));

            tinygltf::Node node;
            node.name = mesh->name;
            // Meshes and nodes grow in step, one node a mesh, so the node takes the index of the
            // mesh just pushed.
            node.mesh = int(model.meshes.size()) - 1;
            model.nodes.push_back(std::move(node));
            model.scenes[0].nodes.push_back(int(model.nodes.size()) - 1);
        }
    }
    std::string bytes;
    // With no meshes, no builder is passed and the file has no buffer.
    writeGltfModel(model, builder ? &*builder : nullptr, binary,
                   [&bytes](const char* data, size_t count) { bytes.append(data, count); });
    return bytes;
}

// [SECTION] PLY

constexpr size_t kPlyVertexBytes = 8 * sizeof(float) + 3 + sizeof(float);
// A face is a count byte and three uint32 indices, 13 bytes; a vertex is eight floats, three
// colour bytes and the height float, 39 bytes. These two sizes fix the body's length exactly, so
// the put calls end at the string's end.
constexpr size_t kPlyFaceBytes = 1 + 3 * sizeof(uint32_t);

// NaN and anything at or below 0 give 0, anything at or above 1 gives 255, and the rest round to
// nearest: 0.5 gives lround(127.5) = 128.
uint8_t colorByte(float channel) {
    if (!(channel > 0)) {
        return 0;
    }
    return channel >= 1 ? 255 : uint8_t(std::lround(channel * 255));
}

// memcpy because records are 39 and 13 bytes, so most fields lie at addresses no float or uint32
// could be read from in place. Returns the byte after the value.
template <typename T>
char* put(char* out, const T& value) {
    std::memcpy(out, &value, sizeof value);
    return out + sizeof value;
}

std::string encodePly(const std::vector<const ExportedMesh*>& meshes) {
    size_t vertices = 0;
    size_t faces = 0;
    std::string summary;
    for (const ExportedMesh* mesh : meshes) {
        vertices += mesh->positions.size();
        faces += mesh->indices.size() / 3;
        // Builds e.g. " body 10 vertices 8 faces, tentacles 20 vertices 16 faces" for the header's
        // comment line.
        summary += (summary.empty() ? " " : ", ") + mesh->name + " " +
                   std::to_string(mesh->positions.size()) + " vertices " +
                   std::to_string(mesh->indices.size() / 3) + " faces";
    }
    std::string text =
        "ply\n"
        "format binary_little_endian 1.0\n"
        "comment made by Thalorin, meshes in this order:" +
        (summary.empty() ? " none" : summary) +
        "\n"
        "element vertex " +
        std::to_string(vertices) +
        "\n"
        "property float x\n"
        "property float y\n"
        "property float z\n"
        "property float nx\n"
        "property float ny\n"
        "property float nz\n"
        "property float s\n"
        "property float t\n"
        "property uchar red\n"
        "property uchar green\n"
        "property uchar blue\n"
        "property float height\n"
        "element face " +
        std::to_string(faces) +
        "\n"
        "property list uchar uint vertex_indices\n"
        "end_header\n";
    const size_t headerBytes = text.size();
    // The body is sized before it is filled and written in place after the header, so it is never
    // reallocated.
    text.resize(headerBytes + vertices * kPlyVertexBytes + faces * kPlyFaceBytes);
    char* out = &text[headerBytes];
    // Fields go out in the header's property order; a change to one must match the other.
    for (const ExportedMesh* mesh : meshes) {
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            out = put(out, mesh->positions[i]);
            out = put(out, mesh->normals[i]);
            out = put(out, mesh->texCoords[i]);
            const reef::Color& c = mesh->colors[i];
            out = put(out, colorByte(c.r));
            out = put(out, colorByte(c.g));
            out = put(out, colorByte(c.b));
            out = put(out, mesh->heights[i]);
        }
    }
    // PLY face indices are 0-based across the one vertex element, so each mesh's indices are moved
    // past the vertices of the meshes before it: the second mesh's index 0 becomes the first
    // mesh's vertex count.
    uint32_t offset = 0;
    for (const ExportedMesh* mesh : meshes) {
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            out = put(out, uint8_t(3));
            for (size_t k = 0; k < 3; ++k) {
                out = put(out, uint32_t(offset + mesh->indices[i + k]));
            }
        }
        offset += uint32_t(mesh->positions.size());
    }
    return text;
}

// [SECTION] OBJ

// Numbers as the shortest text that reads back as the same float.
class ObjWriter {
public:
    // The reserve is only an estimate; the string grows past it when needed.
    explicit ObjWriter(size_t expectedBytes) { text_.reserve(expectedBytes); }

    // to_chars with no format writes the shortest text that reads back as the same float. The line
    // is put together in a stack buffer and appended in one go.
    void line(const char* keyword, std::initializer_list<float> values) {
        char buffer[256];
        char* out = buffer;
        const size_t keywordLength = std::strlen(keyword);
        std::memcpy(out, keyword, keywordLength);
        out += keywordLength;
        for (float value : values) {
            *out++ = ' ';
            out = std::to_chars(out, buffer + sizeof buffer, value).ptr;
        }
        *out++ = '\n';
        text_.append(buffer, size_t(out - buffer));
    }

    // "f a/a/a b/b/b c/c/c": position, texture coordinates and normal share the index.
    void face(uint64_t a, uint64_t b, uint64_t c) {
        char buffer[128];
        char* out = buffer;
        *out++ = 'f';
        for (uint64_t index : {a, b, c}) {
            *out++ = ' ';
            // 24 characters hold any uint64_t, whose largest value has 20 digits.
            char number[24];
            char* end = std::to_chars(number, number + sizeof number, index).ptr;
            for (int k = 0; k < 3; ++k) {
                if (k > 0) {
                    *out++ = '/';
                }
                std::memcpy(out, number, size_t(end - number));
                out += end - number;
            }
        }
        *out++ = '\n';
        text_.append(buffer, size_t(out - buffer));
    }

    void raw(const std::string& text) { text_ += text; }
    // Moves the text out; the writer is left with nothing to give.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

std::string encodeObj(const std::vector<const ExportedMesh*>& meshes) {
    size_t expected = 0;
    for (const ExportedMesh* mesh : meshes) {
        // About 200 bytes a vertex across its v, vn and vt lines and 24 an index, used only to
        // size the reserve.
        expected += mesh->positions.size() * 200 + mesh->indices.size() * 24;
    }
    ObjWriter obj(expected);
    obj.raw("# made by Thalorin: vertex colours as r g b after the position, 0 to 1\n");
    uint64_t offset = 1;  // OBJ counts vertices from 1, through all objects
    for (const ExportedMesh* mesh : meshes) {
        // Each mesh is an OBJ object of its own, under its name.
        obj.raw("o " + mesh->name + "\n");
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            const reef::Vec3f& p = mesh->positions[i];
            const reef::Color& c = mesh->colors[i];
            obj.line("v", {p.x, p.y, p.z, c.r, c.g, c.b});
        }
        for (const reef::Vec3f& n : mesh->normals) {
            obj.line("vn", {n.x, n.y, n.z});
        }
        for (const reef::Vec2f& t : mesh->texCoords) {
            obj.line("vt", {t.x, t.y});
        }
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            obj.face(offset + mesh->indices[i], offset + mesh->indices[i + 1],
                     offset + mesh->indices[i + 2]);
        }
        // check() made normals and texture coordinates as many as the positions, so one offset
        // counts v, vn and vt lines alike.
        offset += mesh->positions.size();
    }
    return obj.take();
}

}  // namespace

// [SECTION] Formats and files

// In double: twice the area |(b - a) x (c - a)| against the longest side
// squared, as height = twice the area / longest side. Floats carry about seven
// digits, so a triangle thinner than 1e-6 of its length has no shape left
// that is not rounding. Non-finite positions compare false and count as not
// flat.
bool isFlatTriangle(const reef::Vec3f& a, const reef::Vec3f& b, const reef::Vec3f& c) {
    // u = b - a, v = c - a, w = c - b are the three sides. For a = (0,0,0), b = (1,0,0), c =
    // (0.5,1e-7,0), the cross product is (0,0,1e-7), so twiceArea is 1e-7; the longest side
    // squared is 1, and 1e-7 <= 1e-6 makes it flat.
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    const double wx = vx - ux, wy = vy - uy, wz = vz - uz;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    const double twiceArea = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double longestSquared = std::max(
        {ux * ux + uy * uy + uz * uz, vx * vx + vy * vy + vz * vz, wx * wx + wy * wy + wz * wz});
    // Three equal points give 0 <= 0 and count as flat.
    return twiceArea <= 1e-6 * longestSquared;
}

std::optional<MeshFormat> meshFormatForPath(const std::string& path) {
    const size_t dot = path.rfind('.');
    // A dot followed by a '/' lies in a directory name, so "out.d/mesh" has no extension. Only '/'
    // is looked for.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) {
        return std::nullopt;
    }
    // Matched in lower case, so "Model.GLB" gives Glb.
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const struct {
        const char* extension;
        MeshFormat format;
    } formats[] = {
        {"glb", MeshFormat::Glb},
        {"gltf", MeshFormat::Gltf},
        {"ply", MeshFormat::Ply},
        {"obj", MeshFormat::Obj},
    };
    for (const auto& f : formats) {
        if (extension == f.extension) {
            return f.format;
        }
    }
    return std::nullopt;
}

// Text for error messages; it must list the same extensions as the table in meshFormatForPath.
const char* knownMeshExtensions() {
    return ".glb, .gltf, .ply, .obj";
}

// Body first, then tentacles; every format writes the meshes in this order.
std::vector<ExportedMesh> exportedMeshes(const model::AnemoneModel& model,
                                         const model::GradientSettings& gradient) {
    std::vector<ExportedMesh> meshes;
    meshes.push_back(exported("body", model.bodyMesh(), model.bodyHeights(), gradient));
    meshes.push_back(
        exported("tentacles", model.tentacleMesh(), model.tentacleHeights(), gradient));
    return meshes;
}

// The scale multiplies positions: "m" turns 250 into 0.25. Names are matched exactly and
// case-sensitively; an unknown one gives nullopt.
std::optional<double> lengthScale(const std::string& unit) {
    const struct {
        const char* name;
        double scale;
    } units[] = {
        {"m", 0.001},
        {"cm", 0.1},
        {"model", 1.0},
    };
    for (const auto& u : units) {
        if (unit == u.name) {
            return u.scale;
        }
    }
    return std::nullopt;
}

const char* knownLengthUnits() {
    return "m, cm or model";
}

// Each coordinate is multiplied in double and rounded to float once.
void scalePositions(std::vector<ExportedMesh>& meshes, double scale) {
    for (ExportedMesh& mesh : meshes) {
        for (reef::Vec3f& p : mesh.positions) {
            p = reef::Vec3f(float(p.x * scale), float(p.y * scale), float(p.z * scale));
        }
    }
}

size_t writtenVertexCount(const ExportedMesh& mesh) {
    return isEmpty(mesh) ? 0 : mesh.positions.size();
}

// Every mesh is checked before any format encodes, so an invalid mesh throws before any bytes are
// made.
std::string encodeMeshes(const std::vector<ExportedMesh>& meshes, MeshFormat format) {
    const std::vector<const ExportedMesh*> kept = checkedNonEmpty(meshes);
    switch (format) {
        case MeshFormat::Glb:
            return encodeGltf(kept, true);
        case MeshFormat::Gltf:
            return encodeGltf(kept, false);
        case MeshFormat::Ply:
            return encodePly(kept);
        case MeshFormat::Obj:
            return encodeObj(kept);
    }
    // Reached only when `format` holds a value none of the cases name.
    throw std::invalid_argument("unknown mesh format");
}

// The format is found and the whole file encoded in memory before writeFileAtomically is called,
// so an unknown extension or an invalid mesh throws before the path is written to.
void writeMeshFile(const std::string& path, const std::vector<ExportedMesh>& meshes) {
    const std::optional<MeshFormat> format = meshFormatForPath(path);
    if (!format) {
        throw FileWriteExc(path + ": unknown mesh format (use " + knownMeshExtensions() + ")");
    }
    writeFileAtomically(path, encodeMeshes(meshes, *format));
}

}  // namespace thalorin::io
