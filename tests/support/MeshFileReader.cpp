// [SECTION] PLY
// [SECTION] OBJ
// [SECTION] glTF
// [SECTION] Files

#include "tests/support/MeshFileReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <type_traits>

namespace thalorin::test {

namespace {

// Wraps text in double quotes for a reason message. It keeps the first 80 characters and adds
// "..." when the text is longer, so a long or binary line cannot swell the message.
std::string quoted(const std::string& text) {
    return "\"" + text.substr(0, 80) + (text.size() > 80 ? "..." : "") + "\"";
}

// A whole decimal count, digits only.
bool parseCount(const std::string& text, size_t& value) {
    // At most 12 digits keeps the value below 10^12, well inside unsigned long long, so stoull
    // cannot throw. Signs, spaces and empty text are refused here rather than by stoull.
    if (text.empty() || text.size() > 12 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    value = std::stoull(text);
    return true;
}

// [SECTION] PLY

const char* const kPlyVertexProperties[] = {
    "property float x",   "property float y",     "property float z",    "property float nx",
    "property float ny",  "property float nz",    "property float s",    "property float t",
    "property uchar red", "property uchar green", "property uchar blue", "property float height",
};
// Bytes per vertex, in the property order above: 8 floats (x, y, z, nx, ny, nz, s, t) of 4 bytes
// each, 3 colour bytes and a 4-byte height, 39 in all.
constexpr size_t kPlyVertexBytes = 8 * 4 + 3 + 4;
// Bytes per face: a one-byte corner count followed by three 4-byte indices, 13 in all.
constexpr size_t kPlyFaceBytes = 1 + 3 * 4;

// Reads a T at the byte cursor and moves the cursor past it. memcpy makes no demand on the
// alignment of `in`, which after a 39-byte vertex is usually unaligned. readPly checks the total
// size first, so the cursor never runs past the buffer.
template <typename T>
T take(const char*& in) {
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

}  // namespace

std::string readPly(const std::string& bytes, MeshFileContents& out) {
    // Resets `out` first, so on any return it holds only what this call read.
    out = MeshFileContents();
    // The header's lines, up to and with end_header.
    std::vector<std::string> lines;
    size_t start = 0;
    // Collects header lines until one equals end_header; `start` then points just past its
    // newline, at the first body byte. A missing newline, or a header longer than 101 lines, ends
    // the search with an error.
    while (lines.empty() || lines.back() != "end_header") {
        const size_t end = bytes.find('\n', start);
        if (end == std::string::npos || lines.size() > 100) {
            return "no end_header line";
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> expected = {"ply", "format binary_little_endian 1.0"};
    size_t line = 0;
    size_t vertices = 0;
    size_t faces = 0;
    // Hands out header lines in order and skips "comment " lines, but only from the third line on.
    // So "ply" and the format line must come first, with no comment before them. Returns null at
    // the end of the header.
    const auto next = [&]() -> const std::string* {
        while (line < lines.size() && lines[line].rfind("comment ", 0) == 0 && line >= 2) {
            ++line;
        }
        return line < lines.size() ? &lines[line++] : nullptr;
    };
    // Returns "" when the next line equals `want`. Otherwise it returns a reason that names the
    // line number, which `next` has already advanced, so it counts from 1.
    const auto expectLine = [&](const std::string& want) -> std::string {
        const std::string* got = next();
        if (got == nullptr || *got != want) {
            return "header line " + std::to_string(line) + ": expected " + quoted(want) +
                   ", found " + (got ? quoted(*got) : "the end");
        }
        return "";
    };
    // Reads "element <name> <count>" into `count`, as in "element vertex 992". The count must be
    // plain digits that parseCount accepts.
    const auto expectElement = [&](const std::string& name, size_t& count) -> std::string {
        const std::string* got = next();
        const std::string prefix = "element " + name + " ";
        if (got == nullptr || got->rfind(prefix, 0) != 0 ||
            !parseCount(got->substr(prefix.size()), count)) {
            return "header line " + std::to_string(line) + ": expected " +
                   quoted(prefix + "<count>") + ", found " + (got ? quoted(*got) : "the end");
        }
        return "";
    };
    std::string why;
    // The header must be exactly: ply, the binary little-endian format, the vertex element with
    // its twelve properties in order, the face element with its index list, then end_header. Any
    // other line, or a property out of order, fails.
    for (const std::string& want : expected) {
        if (!(why = expectLine(want)).empty()) {
            return why;
        }
    }
    if (!(why = expectElement("vertex", vertices)).empty()) {
        return why;
    }
    for (const char* want : kPlyVertexProperties) {
        if (!(why = expectLine(want)).empty()) {
            return why;
        }
    }
    if (!(why = expectElement("face", faces)).empty() ||
        !(why = expectLine("property list uchar uint vertex_indices")).empty() ||
        !(why = expectLine("end_header")).empty()) {
        return why;
    }

    // The body must be exactly as long as the counts promise: 2 vertices and 1 face need 2*39 + 13
    // = 91 bytes. One byte more or less is refused before anything is read.
    const size_t body = bytes.size() - start;
    const size_t wanted = vertices * kPlyVertexBytes + faces * kPlyFaceBytes;
    if (body != wanted) {
        return "the header promises " + std::to_string(vertices) + " vertices and " +
               std::to_string(faces) + " faces (" + std::to_string(wanted) + " bytes), but " +
               std::to_string(body) + " bytes follow";
    }
    const char* in = bytes.data() + start;
    out.positions.resize(vertices);
    out.normals.resize(vertices);
    out.texCoords.resize(vertices);
    out.colorBytes.resize(vertices);
    out.heights.resize(vertices);
    for (size_t i = 0; i < vertices; ++i) {
        // Nine floats: the eight before the colour bytes and the height after them, all checked
        // for finiteness together.
        float values[9];
        for (int k = 0; k < 8; ++k) {
            values[k] = take<float>(in);
        }
        for (int k = 0; k < 3; ++k) {
            out.colorBytes[i][size_t(k)] = take<uint8_t>(in);
        }
        values[8] = take<float>(in);
        for (float value : values) {
            if (!std::isfinite(value)) {
                return "vertex " + std::to_string(i) + ": a value is not a finite number";
            }
        }
        out.positions[i] = {values[0], values[1], values[2]};
        out.normals[i] = {values[3], values[4], values[5]};
        out.texCoords[i] = {values[6], values[7]};
        out.heights[i] = values[8];
    }
    // The index list is sized for whole triangles up front. Each face must say 3 corners, and each
    // index must name one of the vertices already read.
    out.indices.resize(faces * 3);
    for (size_t f = 0; f < faces; ++f) {
        const uint8_t corners = take<uint8_t>(in);
        if (corners != 3) {
            return "face " + std::to_string(f) + ": " + std::to_string(corners) + " corners, not 3";
        }
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t index = take<uint32_t>(in);
            if (index >= vertices) {
                return "face " + std::to_string(f) + ": vertex " + std::to_string(index) +
                       " past the " + std::to_string(vertices) + " vertices";
            }
            out.indices[f * 3 + k] = index;
        }
    }
    // PLY has no objects, so a single unnamed one spans every vertex and triangle.
    out.objects.push_back({"", 0, vertices, 0, faces});
    return "";
}

// [SECTION] OBJ

namespace {

// Splits on each single space, so "a  b" gives "a", "", "b" and an empty line gives one empty
// word. readObj refuses any empty word, which holds lines to one space between words and none at
// either end.
std::vector<std::string> splitOnSpaces(const std::string& line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(' ', start);
        words.push_back(line.substr(start, end - start));
        if (end == std::string::npos) {
            return words;
        }
        start = end + 1;
    }
}

// from_chars must consume the whole word and the result must be finite, so "1.5x", "inf" and "nan"
// are refused.
bool parseFloat(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

// The numbers after the keyword, exactly `count` of them.
std::string parseFloats(const std::vector<std::string>& words, size_t count, float* values) {
    // words[0] is the keyword, so a "vn" line needs exactly 4 words.
    if (words.size() != count + 1) {
        return quoted(words[0]) + " with " + std::to_string(words.size() - 1) +
               " values, expected " + std::to_string(count);
    }
    for (size_t i = 0; i < count; ++i) {
        if (!parseFloat(words[i + 1], values[i])) {
            return quoted(words[i + 1]) + " is not a finite number";
        }
    }
    return "";
}

// Checks the finished object: as many normals and texture coordinates as
// positions, and something in it.
std::string closeObject(const MeshFileContents& out) {
    // No open object yet, as in an empty or comment-only file, is not an error.
    if (out.objects.empty()) {
        return "";
    }
    const MeshFileObject& object = out.objects.back();
    const size_t end = object.firstVertex + object.vertexCount;
    // Normals and texture coordinates go into file-wide arrays, so each object must add exactly as
    // many of each as it has positions. Otherwise every later object's counts would be out of
    // step.
    if (out.normals.size() != end || out.texCoords.size() != end) {
        return "object " + object.name + ": " + std::to_string(object.vertexCount) +
               " positions, " + std::to_string(out.normals.size() - object.firstVertex) +
               " normals, " + std::to_string(out.texCoords.size() - object.firstVertex) +
               " texture coordinates";
    }
    if (object.vertexCount == 0 || object.triangleCount == 0) {
        return "object " + object.name + " is empty";
    }
    return "";
}

}  // namespace

// Reads line by line. Each statement adds to the object opened by the latest "o" line, and any
// statement before the first object fails.
std::string readObj(const std::string& text, MeshFileContents& out) {
    out = MeshFileContents();
    // Every line must end in a newline, which also guarantees that the find in the loop below
    // always succeeds.
    if (!text.empty() && text.back() != '\n') {
        return "the last line has no newline";
    }
    // The three-character string is built with an explicit length; a plain literal would end at
    // the NUL and never search for it.
    if (text.find_first_of(std::string("\r\t\0", 3)) != std::string::npos) {
        return "carriage return, tab or NUL in the text";
    }
    std::set<std::string> names;
    size_t start = 0;
    // `number` counts every line from 1, comments included, so each reason names the file's own
    // line.
    for (size_t number = 1; start < text.size(); ++number) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const auto fail = [&](const std::string& why) {
            return "line " + std::to_string(number) + ": " + why;
        };
        // Comment lines are skipped before splitting, so their spacing is never checked.
        if (line.rfind("#", 0) == 0) {
            continue;
        }
        const std::vector<std::string> words = splitOnSpaces(line);
        if (std::find(words.begin(), words.end(), "") != words.end()) {
            return fail("empty line or stray space in " + quoted(line));
        }
        const std::string& keyword = words[0];
        if (keyword == "o") {
            // names.insert reports false for a name seen before, so no two objects may share a
            // name.
            if (words.size() != 2 || !names.insert(words[1]).second) {
                return fail("an object needs one name of its own: " + quoted(line));
            }
            // The previous object is checked as the next one opens; the last object is checked
            // after the loop.
            const std::string why = closeObject(out);
            if (!why.empty()) {
                return fail(why);
            }
            // The new object starts at the vertices and triangles read so far. Both of its counts
            // stay at 0 until its own lines add to them.
            out.objects.push_back({words[1], out.positions.size(), 0, out.indices.size() / 3, 0});
            continue;
        }
        if (out.objects.empty()) {
            return fail(quoted(keyword) + " outside an object");
        }
        MeshFileObject& object = out.objects.back();
        float values[6];
        std::string why;
        if (keyword == "v") {
            if ((why = parseFloats(words, 6, values)).empty()) {
                // The last three numbers of a "v" line are the colour, and each must lie in 0..1.
                if (std::any_of(values + 3, values + 6, [](float c) { return c < 0 || c > 1; })) {
                    return fail("colour outside 0..1 in " + quoted(line));
                }
                out.positions.push_back({values[0], values[1], values[2]});
                out.colors.push_back({values[3], values[4], values[5]});
                ++object.vertexCount;
            }
        } else if (keyword == "vn") {
            if ((why = parseFloats(words, 3, values)).empty()) {
                out.normals.push_back({values[0], values[1], values[2]});
            }
        } else if (keyword == "vt") {
            if ((why = parseFloats(words, 2, values)).empty()) {
                out.texCoords.push_back({values[0], values[1]});
            }
        } else if (keyword == "f") {
            if (words.size() != 4) {
                return fail("a face needs 3 corners: " + quoted(line));
            }
            for (size_t k = 1; k <= 3; ++k) {
                // "a/a/a": position, texture coordinates and normal of one vertex.
                const std::string& corner = words[k];
                const size_t slash = corner.find('/');
                const std::string first = corner.substr(0, slash);
                size_t index = 0;
                // Only corners whose three numbers are equal pass: "5/5/5" is accepted, while
                // "5/6/5" or "5" fails.
                if (!parseCount(first, index) || corner != first + "/" + first + "/" + first) {
                    return fail("corner " + quoted(corner) + " is not of the form a/a/a");
                }
                // OBJ counts from 1: an object whose first vertex is 4 and that holds 3 vertices
                // accepts 5 to 7, stored as 4 to 6. Index 0 fails the first test. The normal and
                // texture coordinate with that number must already have been given.
                const size_t end = object.firstVertex + object.vertexCount;
                if (index <= object.firstVertex || index > end || index > out.normals.size() ||
                    index > out.texCoords.size()) {
                    return fail("corner " + quoted(corner) + " is not a vertex of object " +
                                object.name + " given before it");
                }
                out.indices.push_back(uint32_t(index - 1));
            }
            ++object.triangleCount;
        } else {
            return fail("unknown statement " + quoted(keyword));
        }
        // `why` holds any failure from parsing the numbers of a v, vn or vt line.
        if (!why.empty()) {
            return fail(why);
        }
    }
    // The last object gets the same check as the others; a file without objects reads as empty.
    return closeObject(out);
}

// [SECTION] glTF

namespace {

// The accessor `index` as `count` elements of `type` floats or unsigned ints,
// copied out of its buffer view; "" or why not.
template <typename T>
std::string readAccessor(const tinygltf::Model& model, int index, int type, size_t count,
                         std::vector<T>& values) {
    // T decides the component type the accessor must have: unsigned int for the index list, float
    // for everything else.
    const int componentType = std::is_integral_v<T> ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT
                                                    : TINYGLTF_COMPONENT_TYPE_FLOAT;
    if (index < 0 || size_t(index) >= model.accessors.size()) {
        return "accessor " + std::to_string(index) + " missing";
    }
    const tinygltf::Accessor& accessor = model.accessors[size_t(index)];
    const std::string name = "accessor " + std::to_string(index);
    // Normalized and sparse accessors are refused, so the bytes copied below are the values
    // themselves.
    if (accessor.type != type || accessor.componentType != componentType || accessor.normalized ||
        accessor.sparse.isSparse) {
        return name + ": not of the expected type";
    }
    // A count of 0 accepts any length. That is how the first attribute fixes the count the other
    // attributes must match.
    if (count != 0 && accessor.count != count) {
        return name + ": " + std::to_string(accessor.count) + " elements, expected " +
               std::to_string(count);
    }
    if (accessor.bufferView < 0 || size_t(accessor.bufferView) >= model.bufferViews.size()) {
        return name + ": no buffer view";
    }
    const tinygltf::BufferView& view = model.bufferViews[size_t(accessor.bufferView)];
    const size_t bytes = accessor.count * sizeof(T);
    // Elements must be tightly packed (stride 0 or the element size), and the file must have
    // exactly one buffer. The accessor must fit inside its view and the view inside the buffer;
    // only then can a single memcpy copy it.
    if ((view.byteStride != 0 && view.byteStride != sizeof(T)) || view.buffer != 0 ||
        model.buffers.size() != 1 || accessor.byteOffset + bytes > view.byteLength ||
        view.byteOffset + view.byteLength > model.buffers[0].data.size()) {
        return name + ": its view is not a tight range within the buffer";
    }
    values.resize(accessor.count);
    std::memcpy(values.data(), model.buffers[0].data.data() + view.byteOffset + accessor.byteOffset,
                bytes);
    return "";
}

}  // namespace

// Loads the whole file with tinygltf and checks the structure described below. It then appends
// each mesh's arrays to `out` in mesh order.
std::string readGltf(const std::string& bytes, bool binary, MeshFileContents& out) {
    out = MeshFileContents();
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error;
    std::string warning;
    const bool loaded =
        binary ? loader.LoadBinaryFromMemory(&model, &error, &warning,
                                             reinterpret_cast<const unsigned char*>(bytes.data()),
                                             unsigned(bytes.size()))
               : loader.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                            unsigned(bytes.size()), "");
    // A warning counts as a failure too; newlines are replaced so the reason stays on one line.
    if (!loaded || !error.empty() || !warning.empty()) {
        std::string why = error + warning;
        std::replace(why.begin(), why.end(), '\n', ' ');
        return "not glTF: " + why;
    }
    if (model.asset.version != "2.0") {
        return "asset version " + quoted(model.asset.version);
    }
    // A file with no meshes, scenes, nodes, accessors or buffers is accepted and leaves `out`
    // empty.
    if (model.meshes.empty() && model.scenes.empty() && model.nodes.empty() &&
        model.accessors.empty() && model.buffers.empty()) {
        return "";
    }
    // There must be exactly one scene, the default, with one root node per mesh and no other
    // nodes.
    if (model.scenes.size() != 1 || model.defaultScene != 0 ||
        model.scenes[0].nodes.size() != model.meshes.size() ||
        model.nodes.size() != model.meshes.size()) {
        return "expected one scene with a node for each mesh";
    }
    for (size_t m = 0; m < model.meshes.size(); ++m) {
        const tinygltf::Mesh& mesh = model.meshes[m];
        const tinygltf::Node& node = model.nodes[m];
        // Node m must be root m and hold mesh m under the same name, with no children and no
        // transform. The mesh's stored positions are then its world positions.
        if (model.scenes[0].nodes[m] != int(m) || node.mesh != int(m) || node.name != mesh.name ||
            !node.children.empty() || !node.matrix.empty() || !node.translation.empty() ||
            !node.rotation.empty() || !node.scale.empty()) {
            return "node " + std::to_string(m) + " is not the plain node of mesh " + mesh.name;
        }
        if (mesh.primitives.size() != 1) {
            return "mesh " + mesh.name + ": " + std::to_string(mesh.primitives.size()) +
                   " primitives, expected 1";
        }
        const tinygltf::Primitive& primitive = mesh.primitives[0];
        // The attributes must be exactly these five, no more and no fewer; morph targets are
        // refused.
        const std::set<std::string> expected = {"POSITION", "NORMAL", "TEXCOORD_0", "COLOR_0",
                                                "_HEIGHT"};
        std::set<std::string> found;
        for (const auto& attribute : primitive.attributes) {
            found.insert(attribute.first);
        }
        if (found != expected || primitive.mode != TINYGLTF_MODE_TRIANGLES ||
            !primitive.targets.empty()) {
            return "mesh " + mesh.name + ": not a triangle primitive with our five attributes";
        }
        std::vector<reef::Vec3f> positions;
        std::vector<reef::Vec3f> normals;
        std::vector<reef::Vec2f> texCoords;
        std::vector<reef::Color> colors;
        std::vector<float> heights;
        std::vector<uint32_t> indices;
        const auto& a = primitive.attributes;
        // POSITION is read with any count, and that count then binds the other four attributes.
        std::string why = readAccessor(model, a.at("POSITION"), TINYGLTF_TYPE_VEC3, 0, positions);
        const size_t count = positions.size();
        if (why.empty()) {
            why = readAccessor(model, a.at("NORMAL"), TINYGLTF_TYPE_VEC3, count, normals);
        }
        if (why.empty()) {
            why = readAccessor(model, a.at("TEXCOORD_0"), TINYGLTF_TYPE_VEC2, count, texCoords);
        }
        if (why.empty()) {
            why = readAccessor(model, a.at("COLOR_0"), TINYGLTF_TYPE_VEC3, count, colors);
        }
        if (why.empty()) {
            why = readAccessor(model, a.at("_HEIGHT"), TINYGLTF_TYPE_SCALAR, count, heights);
        }
        if (why.empty()) {
            why = readAccessor(model, primitive.indices, TINYGLTF_TYPE_SCALAR, 0, indices);
        }
        if (!why.empty()) {
            return "mesh " + mesh.name + ": " + why;
        }
        // Each mesh needs vertices and a non-empty index list that makes whole triangles.
        if (count == 0 || indices.empty() || indices.size() % 3 != 0) {
            return "mesh " + mesh.name + ": empty, or indices that make no whole triangles";
        }
        // Indices are shifted by the vertices of the meshes before this one: if the first mesh has
        // 10 vertices, index 2 of the second is stored as 12.
        const size_t first = out.positions.size();
        for (uint32_t index : indices) {
            if (index >= count) {
                return "mesh " + mesh.name + ": index " + std::to_string(index) + " past its " +
                       std::to_string(count) + " vertices";
            }
            out.indices.push_back(uint32_t(first + index));
        }
        // This mesh's first triangle is the number of triangles in out.indices before the ones
        // just added.
        out.objects.push_back({mesh.name, first, count, (out.indices.size() - indices.size()) / 3,
                               indices.size() / 3});
        out.positions.insert(out.positions.end(), positions.begin(), positions.end());
        out.normals.insert(out.normals.end(), normals.begin(), normals.end());
        out.texCoords.insert(out.texCoords.end(), texCoords.begin(), texCoords.end());
        out.colors.insert(out.colors.end(), colors.begin(), colors.end());
        out.heights.insert(out.heights.end(), heights.begin(), heights.end());
    }
    return "";
}

// [SECTION] Files

std::string readMeshFile(const std::string& path, MeshFileContents& out) {
    // Binary mode keeps the bytes as they are, which the PLY body and .glb need.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return path + ": cannot be opened";
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The extension is everything from the last dot, compared case-sensitively, so "mesh.PLY" is
    // refused.
    const size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : path.substr(dot);
    std::string why;
    if (extension == ".ply") {
        why = readPly(bytes.str(), out);
    } else if (extension == ".obj") {
        why = readObj(bytes.str(), out);
    } else if (extension == ".glb" || extension == ".gltf") {
        why = readGltf(bytes.str(), extension == ".glb", out);
    } else {
        why = "not .ply, .obj, .glb or .gltf";
    }
    // Every reason is prefixed with the path; success stays "".
    return why.empty() ? "" : path + ": " + why;
}

}  // namespace thalorin::test
