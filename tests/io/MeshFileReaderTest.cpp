// The strict readers the export tests rely on: each spoilt copy of a small
// exported file is refused with its reason, so that a round trip through them
// cannot pass over a malformed file.
#include "tests/support/MeshFileReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "io/MeshExport.h"

namespace {

using thalorin::io::encodeMeshes;
using thalorin::io::ExportedMesh;
using thalorin::io::MeshFormat;
using thalorin::test::MeshFileContents;

// A one-triangle mesh in which every attribute differs between the three vertices, with colours
// and heights spanning 0..1. The name tells the objects apart in the OBJ cases.
ExportedMesh triangle(const std::string& name) {
    ExportedMesh mesh;
    mesh.name = name;
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.texCoords = {{0, 0}, {1, 0}, {0, 1}};
    mesh.colors = {{0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}};
    mesh.heights = {0, 0.5f, 1};
    mesh.indices = {0, 1, 2};
    return mesh;
}

// Only the first occurrence is replaced. ASSERT_NE in this void helper fails the test and returns,
// so a case whose text is not found is reported rather than quietly testing the unspoilt file.
void replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "no " << from;
    text.replace(at, from.size(), to);
}

// A named way to damage a good file, and a substring the refusal must contain, so messages may
// carry more context around it.
struct Spoil {
    const char* name;
    std::function<void(std::string&)> spoil;
    const char* reason;  // text the message contains
};

TEST(MeshFileReader, PlyRefusesMalformedFiles) {
    const std::string good = encodeMeshes({triangle("t")}, MeshFormat::Ply);
    // body is the offset just past "end_header\n", 11 characters, where vertex data starts; body +
    // 4 is the second float of vertex 0.
    const size_t body = good.find("end_header\n") + 11;
    // The single face takes the last 13 bytes: a corner-count byte, then three little-endian
    // four-byte indices. face + 9 is the low byte of the third index. The body is 130 bytes: three
    // vertices of 39 bytes plus this face.
    const size_t face = good.size() - 13;
    const Spoil cases[] = {
        {"ascii", [](std::string& b) { replace(b, "binary_little_endian", "ascii"); },
         "header line 2"},
        {"property renamed", [](std::string& b) { replace(b, "float s\n", "float u\n"); },
         "expected \"property float s\""},
        {"vertex promised", [](std::string& b) { replace(b, "vertex 3\n", "vertex 4\n"); },
         "promises 4 vertices"},
        {"count not a number", [](std::string& b) { replace(b, "face 1\n", "face one\n"); },
         "element face <count>"},
        {"no end", [&](std::string& b) { b.resize(body - 11); }, "no end_header"},
        {"trailing byte", [](std::string& b) { b += '\0'; }, "(130 bytes), but 131 bytes follow"},
        {"cut short", [](std::string& b) { b.pop_back(); }, "(130 bytes), but 129 bytes follow"},
        {"index past the vertices", [&](std::string& b) { b[face + 9] = 3; },
         "face 0: vertex 3 past the 3 vertices"},
        {"four corners", [&](std::string& b) { b[face] = 4; }, "face 0: 4 corners"},
        {"NaN",
         [&](std::string& b) {
             const float nan = std::nanf("");
             std::memcpy(&b[body + 4], &nan, 4);
         },
         "vertex 0: a value is not a finite number"},
    };
    MeshFileContents file;
    // The unspoilt encoding must read cleanly first; otherwise every case could pass on an
    // unrelated message.
    ASSERT_EQ(thalorin::test::readPly(good, file), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.spoil(bytes);
        // file is reused across cases, and only the returned message is checked.
        const std::string why = thalorin::test::readPly(bytes, file);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(MeshFileReader, ObjRefusesMalformedFiles) {
    // Two objects let a corner of b point at a's vertices. OBJ indices count through the whole
    // file, so b's vertices are 4 to 6, 1/1/1 belongs to a, and 7/7/7 is past all six.
    const std::string good = encodeMeshes({triangle("a"), triangle("b")}, MeshFormat::Obj);
    // A "v" line must carry six values, position then colour, so three values or a colour of 2 are
    // refused. An extra vn makes a's counts of positions, normals and texture coordinates differ.
    const Spoil cases[] = {
        {"not a number", [](std::string& t) { replace(t, "\nv 1 0 0", "\nv 1 zero 0"); },
         "\"zero\" is not a finite number"},
        {"no colour", [](std::string& t) { replace(t, "\nvn", "\nv 1 2 3\nvn"); },
         "\"v\" with 3 values, expected 6"},
        {"colour past 1", [](std::string& t) { replace(t, "\nvn", "\nv 1 2 3 0 2 0\nvn"); },
         "colour outside 0..1"},
        {"normal too many", [](std::string& t) { replace(t, "\nvt", "\nvn 0 0 1\nvt"); },
         "object a: 3 positions, 4 normals, 3 texture coordinates"},
        {"no final newline", [](std::string& t) { t.pop_back(); }, "no newline"},
        {"CRLF", [](std::string& t) { replace(t, "\no a", "\r\no a"); }, "carriage return"},
        {"stray space", [](std::string& t) { replace(t, "\nvn 0", "\nvn  0"); }, "stray space"},
        {"unknown statement", [](std::string& t) { replace(t, "\nf", "\ns 1\nf"); },
         "unknown statement \"s\""},
        {"outside an object", [](std::string& t) { replace(t, "\no a", "\nvn 0 0 1\no a"); },
         "\"vn\" outside an object"},
        {"index past the vertices", [](std::string& t) { replace(t, "3/3/3", "7/7/7"); },
         "corner \"7/7/7\" is not a vertex of object a"},
        {"vertex of another object", [](std::string& t) { replace(t, "4/4/4", "1/1/1"); },
         "corner \"1/1/1\" is not a vertex of object b"},
        {"corner parts differ", [](std::string& t) { replace(t, "2/2/2", "2/1/2"); },
         "not of the form a/a/a"},
        {"same name twice", [](std::string& t) { replace(t, "\no b", "\no a"); },
         "one name of its own"},
        {"empty object", [](std::string& t) { replace(t, "\no b", "\no c\no b"); },
         "object c is empty"},
    };
    MeshFileContents file;
    ASSERT_EQ(thalorin::test::readObj(good, file), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        c.spoil(text);
        const std::string why = thalorin::test::readObj(text, file);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(MeshFileReader, GltfRefusesWhatIsNotOurs) {
    // Dropping the last two characters leaves text that does not parse. Renaming _HEIGHT removes
    // one of the five attributes. Mode 0, points in glTF rather than triangles (4), is refused as
    // well.
    const std::string good = encodeMeshes({triangle("t")}, MeshFormat::Gltf);
    const Spoil cases[] = {
        {"not JSON",
         [](std::string& t) {
             t.pop_back();
             t.pop_back();
         },
         "not glTF"},
        {"attribute missing", [](std::string& t) { replace(t, "\"_HEIGHT\"", "\"_SIZE\""); },
         "not a triangle primitive with our five attributes"},
        {"points", [](std::string& t) { replace(t, "\"mode\":4", "\"mode\":0"); },
         "not a triangle primitive"},
    };
    MeshFileContents file;
    ASSERT_EQ(thalorin::test::readGltf(good, false, file), "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = good;
        c.spoil(text);
        const std::string why = thalorin::test::readGltf(text, false, file);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

}  // namespace
