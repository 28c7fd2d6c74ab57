// Mesh export: the default model written in every format and read back by
// the strict readers (tests/support/MeshFileReader), a one-triangle fixture
// for what differs between formats, and the failures of writing.
#include "io/MeshExport.h"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "io/AtomicFile.h"
#include "io/GltfBuilder.h"
#include "model/AnemoneModel.h"
#include "model/GradientColor.h"
#include "tests/support/MeshFileReader.h"
#include "tests/support/TestImages.h"

namespace {

using reef::Color;
using reef::Vec3f;
using thalorin::io::encodeMeshes;
using thalorin::io::ExportedMesh;
using thalorin::io::FileWriteExc;
using thalorin::io::MeshFormat;
using thalorin::model::AnemoneModel;
using thalorin::test::MeshFileContents;

// Tests mesh export from the model to files: exportedMeshes turns the model's body and tentacle
// meshes into ExportedMesh records coloured by height, encodeMeshes writes them as glb, gltf, ply
// or obj bytes, and the strict readers parse those bytes back into MeshFileContents for comparison
// with what went in. A suite fixture builds the default model once and shares it, read only, among
// its tests. A one-triangle fixture with awkward normals, colours and floats shows where the
// formats differ: glTF normalises normals and linearises colours, PLY stores colour bytes. The
// last tests cover choosing a format from the path and write failures that leave existing files
// alone.
const struct {
    const char* name;
    MeshFormat format;
} kFormats[] = {
    {"glb", MeshFormat::Glb},
    {"gltf", MeshFormat::Gltf},
    {"ply", MeshFormat::Ply},
    {"obj", MeshFormat::Obj},
};

// Sends the bytes to the strict reader for the format; the reader's message is returned, and the
// tests require it to be empty. The bool tells the glTF reader whether the bytes are binary glb or
// text gltf. The final return is reached only for a value outside the four enumerators.
std::string readBack(const std::string& bytes, MeshFormat format, MeshFileContents& out) {
    switch (format) {
        case MeshFormat::Glb:
            return thalorin::test::readGltf(bytes, true, out);
        case MeshFormat::Gltf:
            return thalorin::test::readGltf(bytes, false, out);
        case MeshFormat::Ply:
            return thalorin::test::readPly(bytes, out);
        case MeshFormat::Obj:
            return thalorin::test::readObj(bytes, out);
    }
    return "no such format";
}

// Binary mode keeps the bytes exactly as written, so they can be compared with encodeMeshes output
// byte for byte.
std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The byte PLY is expected to hold for a channel in [0, 1], rounded to nearest: 0.5 gives 127.5,
// which rounds to 128.
uint8_t colorByte(float c) {
    return uint8_t(std::lround(c * 255));
}

// glb and gltf follow the same rules in these tests: linear colours and unit normals.
bool isGltf(MeshFormat format) {
    return format == MeshFormat::Glb || format == MeshFormat::Gltf;
}

// What glTF holds of a gradient colour: the sRGB curve undone, channel by channel.
Color linear(const Color& c) {
    using thalorin::io::srgbToLinear;
    // The same srgbToLinear the exporter uses, so the expected glTF colours can be compared for
    // exact equality.
    return {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b)};
}

// The default model at rest, built once: a rebuild makes its physics world too.
class DefaultModelExport : public ::testing::Test {
protected:
    // Building takes a rebuild with default AnemoneSettings, done once for the suite; tests reach
    // the model only through the const model(), so none can change it for the next.
    static void SetUpTestSuite() {
        model_ = new AnemoneModel;
        thalorin::model::AnemoneSettings look;
        model_->rebuild(look);
    }
    // Nulling the pointer leaves model_ holding no freed address once the suite is over.
    static void TearDownTestSuite() {
        delete model_;
        model_ = nullptr;
    }
    static const AnemoneModel& model() { return *model_; }

private:
    // Static because SetUpTestSuite is static and gtest makes a new fixture object for each test.
    static AnemoneModel* model_;
};

AnemoneModel* DefaultModelExport::model_ = nullptr;

TEST_F(DefaultModelExport, ExportedMeshesAreTheModelsColouredByHeight) {
    const auto meshes = thalorin::io::exportedMeshes(model(), thalorin::model::GradientSettings());
    // The default model gives exactly two meshes, body first; the vertex counts below are those of
    // the default shape, so any change to its meshing shows here.
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].name, "body");
    EXPECT_EQ(meshes[1].name, "tentacles");
    EXPECT_EQ(meshes[0].positions.size(), 1684u);
    EXPECT_EQ(meshes[1].positions.size(), 34944u);
    const struct {
        const ExportedMesh& exported;
        const thalorin::model::TriangleMesh& mesh;
        const std::vector<float>& heights;
    } pairs[] = {
        {meshes[0], model().bodyMesh(), model().bodyHeights()},
        {meshes[1], model().tentacleMesh(), model().tentacleHeights()},
    };
    // Geometry is copied unchanged; only the colour is derived, vertex by vertex, from the height
    // through the default gradient.
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.exported.name);
        EXPECT_EQ(p.exported.positions, p.mesh.positions());
        EXPECT_EQ(p.exported.normals, p.mesh.normals());
        EXPECT_EQ(p.exported.texCoords, p.mesh.texCoords());
        EXPECT_EQ(p.exported.heights, p.heights);
        ASSERT_EQ(p.exported.colors.size(), p.heights.size());
        for (size_t i = 0; i < p.heights.size(); ++i) {
            ASSERT_EQ(p.exported.colors[i],
                      thalorin::model::gradientColorAt(thalorin::model::GradientSettings().colors,
                                                       thalorin::model::GradientSettings().starts,
                                                       p.heights[i]))
                << "vertex " << i;
        }
    }
    // The sole is at height 0 and the tentacle tips at 1: the gradient's ends.
    const auto sole = std::min_element(meshes[0].heights.begin(), meshes[0].heights.end());
    // Exact equalities: the lowest body height is exactly 0 and the highest tentacle height
    // exactly 1, and at those ends the colour is exactly the first stop and white.
    EXPECT_EQ(*sole, 0.0f);
    EXPECT_EQ(meshes[0].colors[size_t(sole - meshes[0].heights.begin())],
              Color(80 / 255.0f, 33 / 255.0f, 20 / 255.0f));
    const auto top = std::max_element(meshes[1].heights.begin(), meshes[1].heights.end());
    EXPECT_EQ(*top, 1.0f);
    EXPECT_EQ(meshes[1].colors[size_t(top - meshes[1].heights.begin())], Color(1, 1, 1));
}

// The model's triangles, in order, less those whose corners lie on one line.
void expectModelLessFlat(const std::vector<uint32_t>& exported,
                         const thalorin::model::TriangleMesh& mesh, size_t flat) {
    // Walks the model's triangles in order, skips the flat ones, and requires each remaining
    // triangle's three indices to equal the next three exported ones, so the export may drop
    // triangles but never reorders or renumbers them.
    const auto& model = mesh.indices();
    const auto& p = mesh.positions();
    // The count is checked first: each flat triangle removes three indices.
    ASSERT_EQ(exported.size(), model.size() - 3 * flat);
    size_t k = 0;
    for (size_t i = 0; i < model.size(); i += 3) {
        const bool isFlat =
            thalorin::io::isFlatTriangle(p[model[i]], p[model[i + 1]], p[model[i + 2]]);
        if (isFlat) {
            continue;
        }
        // Guards the comparison below against running past the exported indices when more
        // triangles are kept than the count allowed.
        ASSERT_LT(k, exported.size()) << "model triangle " << i / 3;
        ASSERT_TRUE(std::equal(model.begin() + long(i), model.begin() + long(i) + 3,
                               exported.begin() + long(k)))
            << "model triangle " << i / 3;
        k += 3;
    }
    // Every exported index must have been matched, none left over at the end.
    EXPECT_EQ(k, exported.size());
}

// The poles are rings of radius 0: each triangle of the band next to one that
// has two corners on the pole is flat, one a segment of the ring. A tentacle
// of M = 0.3 n segments and N height segments has 2 N bands of 2 M triangles,
// its tip sphere a pole at each end; a cylindrical one has N bands, a root fan
// of M and dome bands N / 2 .. N (one joining the tube), its dome a pole at the
// top. The body has N wall bands of 2 n, a sole fan of n and its dome's bands
// like the cylinder's, with one pole.
TEST(MeshExport, FlatTrianglesAtThePolesAreLeftOut) {
    // Per-tube counts are multiplied by the number of tubes. Defaults: radial 50 gives M = 15, so
    // a tube has 2 * 20 bands of 30 triangles, 1200, and 15 flat at each pole, 30. Coarse: M = 6,
    // 2 * 7 * 12 = 168 per tube and 12 flat; the body 7 * 40 + 20 + 5 * 40 = 500, its dome bands 3
    // .. 7.
    const struct {
        const char* name;
        int radial, height, inLine, lines;
        bool cylindrical;
        float bend;
        size_t tubes, bodyTriangles, bodyFlat, tubeTriangles, tubeFlat;
    } cases[] = {
        // 20 + 14 + 10 + 8 tubes; body 20 * 100 + 50 + 11 * 100, M = 15.
        {"defaults", 50, 20, 20, 4, false, 0, 52, 3150, 50, 2 * 20 * 30, 2 * 15},
        {"cylindrical", 50, 20, 20, 4, true, 0, 52, 3150, 50, 20 * 30 + 15 + 11 * 30, 15},
        {"bent", 50, 20, 20, 4, false, 60, 52, 3150, 50, 2 * 20 * 30, 2 * 15},
        // 5 + 4 tubes; body 7 * 40 + 20 + 5 * 40, M = 6.
        {"coarse", 20, 7, 5, 2, false, 0, 9, 500, 20, 2 * 7 * 12, 2 * 6},
    };
    // Each case rebuilds a fresh model because the settings change the meshing itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnemoneModel model;
        thalorin::model::AnemoneSettings look;
        look.shape.radialSegments = c.radial;
        look.shape.heightSegments = c.height;
        look.tentacles.inLine = c.inLine;
        look.tentacles.lines = c.lines;
        look.tentacles.cylindrical = c.cylindrical;
        look.shape.bendAngle = c.bend;
        model.rebuild(look);
        // The model's own triangle counts are checked before the export, so a wrong formula in a
        // case fails here and not as a miscount of flat triangles.
        ASSERT_EQ(model.bodyMesh().triangleCount(), c.bodyTriangles);
        ASSERT_EQ(model.tentacleMesh().triangleCount(), c.tubes * c.tubeTriangles);
        const auto meshes =
            thalorin::io::exportedMeshes(model, thalorin::model::GradientSettings());
        expectModelLessFlat(meshes[0].indices, model.bodyMesh(), c.bodyFlat);
        expectModelLessFlat(meshes[1].indices, model.tentacleMesh(), c.tubes * c.tubeFlat);
        // Every vertex stays, with its colour and height.
        EXPECT_EQ(meshes[0].positions.size(), model.bodyVertexCount());
        EXPECT_EQ(meshes[1].heights, model.tentacleHeights());
    }
}

// The cases show that flatness is not judged by absolute size alone: a tiny right triangle and one
// far from the origin stay, a near-degenerate ring sliver goes, and a NaN corner is not counted as
// flat.
TEST(MeshExport, FlatTriangles) {
    const struct {
        const char* name;
        Vec3f a, b, c;
        bool flat;
    } cases[] = {
        {"a point", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, true},
        {"two corners at one place", {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, true},
        {"corners on a line", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, true},
        // A dome's top pole: radius 70 sin(pi) on a ring 200 up.
        {"a ring of radius 6e-6", {6e-6f, 200, 0}, {5.9e-6f, 200, 7e-7f}, {10.9f, 199, 0}, true},
        {"height 1e-5 of its length", {0, 0, 0}, {1, 0, 0}, {0.5f, 1e-5f, 0}, false},
        {"a tiny right triangle", {0, 0, 0}, {1e-4f, 0, 0}, {0, 1e-4f, 0}, false},
        {"far from the origin", {1e4f, 1e4f, 0}, {1e4f + 1, 1e4f, 0}, {1e4f, 1e4f + 1, 0}, false},
        {"not finite", {0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thalorin::io::isFlatTriangle(c.a, c.b, c.c), c.flat);
        // The corners are rotated so the result cannot depend on which corner comes first.
        EXPECT_EQ(thalorin::io::isFlatTriangle(c.c, c.a, c.b), c.flat);
    }
}

// Every format read back strictly holds the model's counts, positions,
// texture coordinates, colours and triangles.
TEST_F(DefaultModelExport, EveryFormatReadsBackAsTheModel) {
    const auto meshes = thalorin::io::exportedMeshes(model(), thalorin::model::GradientSettings());
    const ExportedMesh& body = meshes[0];
    const ExportedMesh& tentacles = meshes[1];
    const size_t vertices = body.positions.size() + tentacles.positions.size();
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.name);
        MeshFileContents file;
        // Encoding and strict reading must both succeed before any content is compared.
        ASSERT_EQ(readBack(encodeMeshes(meshes, f.format), f.format, file), "");
        ASSERT_EQ(file.positions.size(), vertices);
        ASSERT_EQ(file.indices.size(), body.indices.size() + tentacles.indices.size());
        // PLY holds no named objects; the other formats keep both meshes, the tentacles' vertex
        // range starting right after the 1684 body vertices.
        if (f.format != MeshFormat::Ply) {
            ASSERT_EQ(file.objects.size(), 2u);
            EXPECT_EQ(file.objects[0].name, "body");
            EXPECT_EQ(file.objects[1].name, "tentacles");
            EXPECT_EQ(file.objects[1].firstVertex, 1684u);
            EXPECT_EQ(file.objects[1].vertexCount, 34944u);
        }
        // v counts through the file's vertices, which hold the body's followed by the tentacles'.
        size_t v = 0;
        for (const ExportedMesh* mesh : {&body, &tentacles}) {
            const size_t first = v;
            for (size_t i = 0; i < mesh->positions.size(); ++i, ++v) {
                ASSERT_EQ(file.positions[v], mesh->positions[i]) << mesh->name << " " << i;
                ASSERT_EQ(file.texCoords[v], mesh->texCoords[i]) << mesh->name << " " << i;
                const Color& c = mesh->colors[i];
                // PLY stores colours as 8-bit channels, glTF linear floats, OBJ the gradient's
                // floats as they are.
                if (f.format == MeshFormat::Ply) {
                    ASSERT_EQ(
                        file.colorBytes[v],
                        (std::array<uint8_t, 3>{colorByte(c.r), colorByte(c.g), colorByte(c.b)}))
                        << mesh->name << " " << i;
                } else {
                    ASSERT_EQ(file.colors[v], isGltf(f.format) ? linear(c) : c)
                        << mesh->name << " " << i;
                }
                // Heights are not compared for OBJ.
                if (f.format != MeshFormat::Obj) {
                    ASSERT_EQ(file.heights[v], mesh->heights[i]) << mesh->name << " " << i;
                }
            }
            // Triangle indices come back offset by the mesh's first vertex: tentacle index 0 reads
            // back as 1684, and the tentacles' indices follow the body's.
            const size_t firstIndex = mesh == &body ? 0 : body.indices.size();
            for (size_t i = 0; i < mesh->indices.size(); ++i) {
                ASSERT_EQ(file.indices[firstIndex + i], first + mesh->indices[i])
                    << mesh->name << " index " << i;
            }
        }
    }
}

// glTF wants unit normals; are the model's? PLY and OBJ carry them as they
// are, glTF normalised, parallel to the model's.
TEST_F(DefaultModelExport, GltfNormalsAreTheModelsMadeUnitLength) {
    // The same meshes written as glb and as PLY, so vertex i is the same vertex in both files.
    const auto meshes = thalorin::io::exportedMeshes(model(), thalorin::model::GradientSettings());
    MeshFileContents glb;
    MeshFileContents ply;
    ASSERT_EQ(readBack(encodeMeshes(meshes, MeshFormat::Glb), MeshFormat::Glb, glb), "");
    ASSERT_EQ(readBack(encodeMeshes(meshes, MeshFormat::Ply), MeshFormat::Ply, ply), "");
    ASSERT_EQ(glb.normals.size(), ply.normals.size());
    for (size_t i = 0; i < glb.normals.size(); ++i) {
        const Vec3f& unit = glb.normals[i];
        const Vec3f& kept = ply.normals[i];
        // glTF normals are unit length to within 1e-6; PLY's keep the model's length, which only
        // needs to be non-zero to have a direction.
        ASSERT_NEAR(unit.length(), 1.0f, 1e-6f) << "vertex " << i;
        ASSERT_GT(kept.length(), 0.0f) << "vertex " << i;
        // A dot product of 1 between the unit glTF normal and the normalised PLY one means the two
        // point the same way.
        ASSERT_NEAR(unit.dot(kept.normalized()), 1.0f, 1e-6f) << "vertex " << i;
    }
}

// The glTF structure the readers do not look at: the generator, one buffer
// (embedded in .gltf as a data URI), POSITION bounds equal to the data's,
// and one material for every primitive, white and not metallic, so that a
// reader's base colour is the vertex colour alone.
TEST_F(DefaultModelExport, GltfHoldsOneBufferAndTheBounds) {
    const auto meshes = thalorin::io::exportedMeshes(model(), thalorin::model::GradientSettings());
    // Only the first two entries of kFormats, glb and gltf.
    for (const auto& f : {kFormats[0], kFormats[1]}) {
        SCOPED_TRACE(f.name);
        const std::string bytes = encodeMeshes(meshes, f.format);
        tinygltf::TinyGLTF loader;
        tinygltf::Model gltf;
        std::string error;
        std::string warning;
        if (f.format == MeshFormat::Glb) {
            ASSERT_TRUE(loader.LoadBinaryFromMemory(
                &gltf, &error, &warning, reinterpret_cast<const unsigned char*>(bytes.data()),
                unsigned(bytes.size())))
                << error;
            // A glb starts with the four magic bytes "glTF".
            EXPECT_EQ(bytes.compare(0, 4, "glTF"), 0);
        } else {
            ASSERT_TRUE(loader.LoadASCIIFromString(&gltf, &error, &warning, bytes.data(),
                                                   unsigned(bytes.size()), ""))
                << error;
            ASSERT_EQ(gltf.buffers.size(), 1u);
            // rfind at position 0 tests that the URI starts with the base64 data-URI prefix, that
            // is, the buffer is embedded.
            EXPECT_EQ(gltf.buffers[0].uri.rfind("data:application/octet-stream;base64,", 0), 0u);
        }
        EXPECT_EQ(gltf.asset.generator, "Thalorin");
        EXPECT_EQ(gltf.buffers.size(), 1u);
        for (size_t m = 0; m < meshes.size(); ++m) {
            // Exported mesh m is glTF mesh m, each with one primitive; at() throws if POSITION is
            // absent.
            const auto& accessor =
                gltf.accessors[size_t(gltf.meshes[m].primitives[0].attributes.at("POSITION"))];
            // Bounds are worked out in double from the float data; each float converts to double
            // exactly, so equality with the accessor's min and max is exact.
            std::vector<double> low(3, INFINITY);
            std::vector<double> high(3, -INFINITY);
            for (const Vec3f& p : meshes[m].positions) {
                for (int axis = 0; axis < 3; ++axis) {
                    low[size_t(axis)] = std::min(low[size_t(axis)], double(p[axis]));
                    high[size_t(axis)] = std::max(high[size_t(axis)], double(p[axis]));
                }
            }
            EXPECT_EQ(accessor.minValues, low);
            EXPECT_EQ(accessor.maxValues, high);
            EXPECT_EQ(gltf.meshes[m].primitives[0].material, 0);
        }
        ASSERT_EQ(gltf.materials.size(), 1u);
        const tinygltf::PbrMetallicRoughness& pbr = gltf.materials[0].pbrMetallicRoughness;
        // A white base colour and no texture, so the vertex colour alone is the base colour.
        EXPECT_EQ(pbr.baseColorFactor, std::vector<double>({1, 1, 1, 1}));
        EXPECT_EQ(pbr.baseColorTexture.index, -1);
        EXPECT_EQ(pbr.metallicFactor, 0.0);
        // Roughness only needs to lie strictly between 0 and 1; its exact value is not fixed here.
        EXPECT_GT(pbr.roughnessFactor, 0.0);
        EXPECT_LT(pbr.roughnessFactor, 1.0);
    }
}

// [SECTION] A one-triangle fixture

ExportedMesh triangle(const std::string& name) {
    ExportedMesh mesh;
    mesh.name = name;
    // The y of 1e-7 is an odd float that must survive text formats exactly.
    mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1e-7f, -2.5f}};
    // No direction, a long one, a huge one whose square overflows a float.
    mesh.normals = {{0, 0, 0}, {0, 3, 4}, {3e30f, 0, 4e30f}};
    mesh.texCoords = {{0, 0}, {1, 0}, {0.1f, 1}};
    mesh.colors = {{0, 0, 0}, {1.0f / 3, 0.5f, 1}, {0.2f, 0.4f, 0.6f}};
    mesh.heights = {0, 0.5f, 1};
    mesh.indices = {0, 1, 2};
    return mesh;
}

TEST(MeshExport, GltfNormalisesNormalsTheOthersKeepThem) {
    const std::vector<ExportedMesh> meshes = {triangle("t")};
    // The expected glTF normals: the zero normal becomes +z, (0, 3, 4) becomes (0, 0.6, 0.8), and
    // the huge one (0.6, 0, 0.8).
    const std::vector<Vec3f> unit = {{0, 0, 1}, {0, 0.6f, 0.8f}, {0.6f, 0, 0.8f}};
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.name);
        MeshFileContents file;
        ASSERT_EQ(readBack(encodeMeshes(meshes, f.format), f.format, file), "");
        const bool gltf = f.format == MeshFormat::Glb || f.format == MeshFormat::Gltf;
        for (size_t i = 0; i < 3; ++i) {
            const Vec3f expected = gltf ? unit[i] : meshes[0].normals[i];
            // A relative tolerance of 1e-6 plus 1e-7 absolute, so components expected to be zero
            // must come back within 1e-7 of it.
            EXPECT_NEAR(file.normals[i].x, expected.x, 1e-6f * std::fabs(expected.x) + 1e-7f);
            EXPECT_NEAR(file.normals[i].y, expected.y, 1e-6f * std::fabs(expected.y) + 1e-7f);
            EXPECT_NEAR(file.normals[i].z, expected.z, 1e-6f * std::fabs(expected.z) + 1e-7f);
        }
        // Odd floats (1/3, 1e-7) come back exactly, in text too.
        EXPECT_EQ(file.positions, meshes[0].positions);
        if (isGltf(f.format)) {
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(file.colors[i], linear(meshes[0].colors[i])) << "vertex " << i;
            }
        } else if (!file.colors.empty()) {
            EXPECT_EQ(file.colors, meshes[0].colors);
        }
    }
}

// A mesh without vertices or triangles is left out; without any mesh the
// file is still one the readers take.
TEST(MeshExport, EmptyMeshesAreLeftOut) {
    // Keeps its three vertices but no triangles, which is enough for it to be left out.
    ExportedMesh noTriangles = triangle("no triangles");
    noTriangles.indices.clear();
    const struct {
        const char* name;
        std::vector<ExportedMesh> meshes;
        size_t vertices;
    } cases[] = {
        {"empty body", {ExportedMesh{"body", {}, {}, {}, {}, {}, {}}, triangle("tentacles")}, 3},
        {"mesh without triangles", {noTriangles, triangle("tentacles")}, 3},
        {"nothing", {ExportedMesh{"body", {}, {}, {}, {}, {}, {}}}, 0},
        {"no mesh", {}, 0},
    };
    for (const auto& c : cases) {
        for (const auto& f : kFormats) {
            SCOPED_TRACE(std::string(c.name) + " as " + f.name);
            MeshFileContents file;
            const std::string bytes = encodeMeshes(c.meshes, f.format);
            // With nothing to write, an OBJ has no vertex or object line, and the strict reader
            // would refuse it, so only the absence of those lines is checked.
            if (c.vertices == 0 && f.format == MeshFormat::Obj) {
                // An OBJ of comments only: the reader wants objects with faces.
                EXPECT_EQ(bytes.find("\nv "), std::string::npos);
                EXPECT_EQ(bytes.find("\no "), std::string::npos);
                continue;
            }
            ASSERT_EQ(readBack(bytes, f.format, file), "");
            EXPECT_EQ(file.positions.size(), c.vertices);
            size_t counted = 0;
            for (const ExportedMesh& mesh : c.meshes) {
                // writtenVertexCount must predict the vertices actually written: the triangle-less
                // and empty meshes count 0.
                counted += thalorin::io::writtenVertexCount(mesh);
            }
            EXPECT_EQ(counted, c.vertices);
            if (f.format != MeshFormat::Ply) {
                // The only object in the file is the tentacles mesh, or none when nothing was
                // written.
                ASSERT_EQ(file.objects.size(), c.vertices == 0 ? 0u : 1u);
                if (c.vertices != 0) {
                    EXPECT_EQ(file.objects[0].name, "tentacles");
                }
            }
        }
    }
}

// Below four radial segments the tentacles have rings of no segment: their
// vertices make no triangle, so the file holds none of them.
TEST(MeshExport, TubesWithoutTrianglesCountNoVertex) {
    AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    // Three radial segments, below the four needed for tentacle rings to have a segment.
    look.shape.radialSegments = 3;
    model.rebuild(look);
    const auto meshes = thalorin::io::exportedMeshes(model, thalorin::model::GradientSettings());
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_GT(model.tentacleVertexCount(), 0u);
    // The tentacle vertices exist in the model but none are written; the body is written whole.
    EXPECT_EQ(thalorin::io::writtenVertexCount(meshes[1]), 0u);
    EXPECT_EQ(thalorin::io::writtenVertexCount(meshes[0]), model.bodyVertexCount());
}

TEST(MeshExport, InconsistentMeshesAreRefused) {
    const struct {
        const char* name;
        // Captureless lambdas convert to this plain function pointer.
        void (*spoil)(ExportedMesh&);
        const char* message;
    } cases[] = {
        {"normal missing", [](ExportedMesh& m) { m.normals.pop_back(); },
         "mesh t: 3 positions but 2 normals"},
        {"height missing", [](ExportedMesh& m) { m.heights.pop_back(); },
         "mesh t: 3 positions but 2 heights"},
        {"index past the vertices", [](ExportedMesh& m) { m.indices[1] = 3; },
         "mesh t: index 3 past its 3 vertices"},
        {"indices short of a triangle", [](ExportedMesh& m) { m.indices.push_back(0); },
         "mesh t: 4 indices do not make whole triangles"},
    };
    for (const auto& c : cases) {
        ExportedMesh mesh = triangle("t");
        c.spoil(mesh);
        for (const auto& f : kFormats) {
            SCOPED_TRACE(std::string(c.name) + " as " + f.name);
            try {
                // The braces make a one-element vector holding a copy of the spoiled mesh.
                encodeMeshes({mesh}, f.format);
                ADD_FAILURE() << "no exception";
            } catch (const std::invalid_argument& e) {
                // The message is the same for every format, and names the mesh and the counts.
                EXPECT_STREQ(e.what(), c.message);
            }
        }
    }
}

// glTF's vertex colours are linear, the gradient's sRGB: the standard
// curve, a straight line up to 0.04045, then ((c + 0.055) / 1.055)^2.4.
TEST(MeshExport, GltfColoursAreLinear) {
    // Worked values: 0.04045 / 12.92 = 0.0031308 on the straight part; 0.5 gives (0.555 /
    // 1.055)^2.4 = 0.2140.
    const struct {
        const char* name;
        float srgb;
        double linear;
    } cases[] = {
        {"black", 0.0f, 0.0},
        {"the end of the straight part", 0.04045f, 0.0031308049535603713},
        {"a dark grey", 0.2f, 0.033104766570885055},
        {"middle grey", 0.5f, 0.21404114048223255},
        {"the sole's red, 80/255", 80 / 255.0f, 0.08021982031446832},
        {"white", 1.0f, 1.0},
        {"below 0, clamped as a vertex colour is", -0.5f, 0.0},
        {"above 1", 2.0f, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // srgbToLinear clamps to [0, 1] first, as the last two cases show.
        EXPECT_NEAR(thalorin::io::srgbToLinear(c.srgb), c.linear, 1e-7);
    }
}

// The length units of --units: the model's unit is a millimetre.
TEST(MeshExport, LengthUnits) {
    // Unit names must match exactly: case, spaces and an empty name all give nullopt.
    const struct {
        const char* name;
        std::optional<double> scale;
    } cases[] = {
        {"m", 0.001},        {"cm", 0.1},        {"model", 1.0},       {"mm", std::nullopt},
        {"M", std::nullopt}, {"", std::nullopt}, {" m", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thalorin::io::lengthScale(c.name), c.scale);
    }
    // In centimetres, the fixture's corners (0, 0, 0), (1, 0, 0), (0, 1e-7, -2.5).
    std::vector<ExportedMesh> meshes = {triangle("t")};
    // scalePositions multiplies positions only; the normals stay as they were.
    thalorin::io::scalePositions(meshes, 0.1);
    EXPECT_EQ(meshes[0].positions,
              std::vector<Vec3f>({{0, 0, 0}, {0.1f, 0, 0}, {0, 1e-8f, -0.25f}}));
    EXPECT_EQ(meshes[0].normals, triangle("t").normals);
}

// [SECTION] Files

TEST(MeshExport, FormatFromTheExtension) {
    // The extension is the part after the last dot of the file name, matched without regard to
    // case; a dot in a folder name or a trailing .tmp gives no format.
    const struct {
        const char* path;
        std::optional<MeshFormat> format;
    } cases[] = {
        {"a.glb", MeshFormat::Glb},     {"dir/A.GLTF", MeshFormat::Gltf},
        {"a.b.Ply", MeshFormat::Ply},   {"/x/anemone.obj", MeshFormat::Obj},
        {"a.stl", std::nullopt},        {"obj", std::nullopt},
        {"dir.ply/file", std::nullopt}, {"a.glb.tmp", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(thalorin::io::meshFormatForPath(c.path), c.format);
    }
}

// writeMeshFile picks the format from the extension and writes exactly the bytes encodeMeshes
// gives for it.
TEST(MeshExport, WritesTheFileOfItsExtension) {
    reef::test::TempDir dir;
    const std::vector<ExportedMesh> meshes = {triangle("t")};
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.name);
        const std::string path = dir.path() + "/mesh." + f.name;
        thalorin::io::writeMeshFile(path, meshes);
        EXPECT_EQ(fileContents(path), encodeMeshes(meshes, f.format));
    }
}

// A failed write names the path and the reason and leaves an existing file as it was.
TEST(MeshExport, AFailedWriteKeepsTheOldFile) {
    // Two existing files: kept.stl as the target of the unknown-format case, and kept.ply, used as
    // a folder in the last case.
    reef::test::TempDir dir;
    const std::string kept = dir.write("kept.stl", {'o', 'l', 'd'});
    dir.write("kept.ply", {'o', 'l', 'd'});
    // The last two messages are the path followed by the system's error text for the failed write.
    const struct {
        const char* name;
        std::string path;
        std::string message;
    } cases[] = {
        {"unknown extension", kept, kept + ": unknown mesh format (use .glb, .gltf, .ply, .obj)"},
        {"no extension", dir.path() + "/anemone",
         dir.path() + "/anemone: unknown mesh format (use .glb, .gltf, .ply, .obj)"},
        {"missing folder", dir.path() + "/none/a.glb",
         dir.path() + "/none/a.glb: No such file or directory"},
        {"folder in place of the file", dir.path() + "/kept.ply/a.obj",
         dir.path() + "/kept.ply/a.obj: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            thalorin::io::writeMeshFile(c.path, {triangle("t")});
            ADD_FAILURE() << "no exception";
        } catch (const FileWriteExc& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // Both files are checked after every case, so no failure, including one that treats
        // kept.ply as a folder, changes them.
        EXPECT_EQ(fileContents(kept), "old");
        EXPECT_EQ(fileContents(dir.path() + "/kept.ply"), "old");
    }
}

}  // namespace
