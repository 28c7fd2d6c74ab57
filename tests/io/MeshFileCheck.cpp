// mesh_file_check FILE...: reads each exported mesh file (.ply, .obj, .glb,
// .gltf) strictly and compares it with the default model at rest, coloured
// from the gradient's stops. One
// line per file, "...: matches" or the first difference; exit 1 on any
// difference.
// mesh_file_check --export FILE...: writes that model to each file, for the
// tests of other programs reading them; --export-empty writes files holding
// no mesh.
//
// The expected values come from the model's own arrays, not from
// io::exportedMeshes, so that a fault there shows here too: every vertex, and
// the triangles less the flat ones (io::isFlatTriangle). glTF holds the
// gradient's sRGB colours linear.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "io/AtomicFile.h"
#include "io/MeshExport.h"
#include "model/AnemoneModel.h"
#include "model/GradientColor.h"
#include "tests/support/MeshFileReader.h"

namespace {

using thalorin::model::AnemoneModel;
using thalorin::test::MeshFileContents;

// One model mesh as the file should hold it: its name, pointers into the model's mesh and
// per-vertex heights, and its triangle corners without the flat ones. The pointers are only valid
// while the model built in main lives.
struct ExpectedMesh {
    const char* name;
    const thalorin::model::TriangleMesh* mesh;
    const std::vector<float>* heights;
    std::vector<uint32_t> indices;  // the mesh's, less its flat triangles
};

// Walks the indices three at a time and copies each triangle that io::isFlatTriangle does not call
// flat. A trailing group of fewer than three indices is never copied, because the loop needs i + 2
// inside the array. Vertices are not pruned, so a mesh keeps vertices that no kept triangle uses.
ExpectedMesh expected(const char* name, const thalorin::model::TriangleMesh& mesh,
                      const std::vector<float>& heights) {
    ExpectedMesh out{name, &mesh, &heights, {}};
    const auto& p = mesh.positions();
    const auto& indices = mesh.indices();
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (!thalorin::io::isFlatTriangle(p[indices[i]], p[indices[i + 1]], p[indices[i + 2]])) {
            out.indices.insert(out.indices.end(), indices.begin() + long(i),
                               indices.begin() + long(i) + 3);
        }
    }
    return out;
}

// %.9g gives enough significant digits to tell any two floats apart, so a difference message never
// shows two values that print the same.
std::string text(const reef::Vec3f& v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.9g, %.9g, %.9g)", double(v.x), double(v.y),
                  double(v.z));
    return buffer;
}

std::string text(const reef::Vec2f& v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.9g, %.9g)", double(v.x), double(v.y));
    return buffer;
}

std::string text(const reef::Color& c) {
    return text(reef::Vec3f(c.r, c.g, c.b));
}

// Clamps to 0..1, then rounds to the nearest of 0..255. For example, 0.5 gives lround(127.5) =
// 128, -0.2 gives 0 and 1.3 gives 255.
uint8_t colorByte(float channel) {
    return uint8_t(std::lround(std::fmin(std::fmax(channel, 0.0f), 1.0f) * 255));
}

// What glTF holds for a normal: unit length, straight up when there is no direction.
reef::Vec3f unit(const reef::Vec3f& n) {
    // The length is taken in double. The negated test also catches NaN, since NaN > 0 is false. A
    // zero, NaN or infinite length therefore gives +z. For example, (3, 0, 4) has length 5 and
    // gives (0.6, 0, 0.8).
    const double length = std::sqrt(double(n.x) * n.x + double(n.y) * n.y + double(n.z) * n.z);
    if (!(length > 0) || !std::isfinite(length)) {
        return {0, 0, 1};
    }
    return {float(n.x / length), float(n.y / length), float(n.z / length)};
}

// The sRGB curve undone: a straight line up to 0.04045, a power of 2.4 above.
reef::Color linear(const reef::Color& c) {
    // For example, 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214, while 0.04 is on the
    // straight part and gives 0.04 / 12.92, about 0.0031.
    const auto channel = [](float v) {
        const double x = v;
        return float(x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// An absolute tolerance of 1e-6 per component. It is used only for glTF normals, whose
// normalisation here need not round exactly as the file's did; every other value is compared
// exactly.
bool near(const reef::Vec3f& a, const reef::Vec3f& b) {
    return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.y - b.y) <= 1e-6f &&
           std::fabs(a.z - b.z) <= 1e-6f;
}

// The first difference between the file and the model, or "".
std::string compare(const std::string& path, const MeshFileContents& file,
                    const std::vector<ExpectedMesh>& meshes) {
    // The default model's colours.
    const thalorin::model::GradientSettings gradient;
    // rfind gives npos when there is no dot; min clamps it to the size, so substr yields an empty
    // extension. Such a path counts as neither PLY nor glTF.
    const std::string extension = path.substr(std::min(path.rfind('.'), path.size()));
    const bool ply = extension == ".ply";
    const bool gltf = extension == ".glb" || extension == ".gltf";
    // A mesh with no vertices or no non-flat triangle is expected to be absent from the file. Only
    // the remaining meshes are counted and compared, in the order given.
    std::vector<ExpectedMesh> kept;
    for (const ExpectedMesh& m : meshes) {
        if (!m.mesh->positions().empty() && !m.indices.empty()) {
            kept.push_back(m);
        }
    }
    // PLY contents are not checked object by object; only the totals and the per-vertex values
    // below apply to them.
    if (!ply) {
        if (file.objects.size() != kept.size()) {
            return std::to_string(file.objects.size()) + " objects, expected " +
                   std::to_string(kept.size());
        }
        for (size_t i = 0; i < kept.size(); ++i) {
            if (file.objects[i].name != kept[i].name ||
                file.objects[i].vertexCount != kept[i].mesh->positions().size() ||
                file.objects[i].triangleCount != kept[i].indices.size() / 3) {
                return "object " + std::to_string(i) + " is " + file.objects[i].name + " of " +
                       std::to_string(file.objects[i].vertexCount) + " vertices and " +
                       std::to_string(file.objects[i].triangleCount) + " triangles, expected " +
                       kept[i].name + " of " + std::to_string(kept[i].mesh->positions().size()) +
                       " and " + std::to_string(kept[i].indices.size() / 3);
            }
        }
    }
    // The totals must match before the loops below index file.positions[v] and file.indices[t * 3
    // + i], which keeps those reads inside the arrays.
    size_t vertices = 0;
    size_t triangles = 0;
    for (const ExpectedMesh& m : kept) {
        vertices += m.mesh->positions().size();
        triangles += m.indices.size() / 3;
    }
    if (file.positions.size() != vertices || file.indices.size() != triangles * 3) {
        return std::to_string(file.positions.size()) + " vertices and " +
               std::to_string(file.indices.size() / 3) + " triangles, expected " +
               std::to_string(vertices) + " and " + std::to_string(triangles);
    }
    // v and t run over the whole file, across meshes. The i shown in messages is the vertex's
    // index within its own mesh.
    size_t v = 0;
    size_t t = 0;
    for (const ExpectedMesh& m : kept) {
        const auto& positions = m.mesh->positions();
        for (size_t i = 0; i < positions.size(); ++i, ++v) {
            const std::string where = "vertex " + std::to_string(i) + " of " + m.name + ": ";
            const reef::Vec3f normal = m.mesh->normals()[i];
            const reef::Vec2f texCoord = m.mesh->texCoords()[i];
            const float height = (*m.heights)[i];
            // The colour comes from the vertex height through the default gradient. glTF is
            // expected to hold it linearised; the other formats hold it as sRGB.
            const reef::Color srgb =
                thalorin::model::gradientColorAt(gradient.colors, gradient.starts, height);
            const reef::Color color = gltf ? linear(srgb) : srgb;
            if (file.positions[v] != positions[i]) {
                return where + "position " + text(file.positions[v]) + ", expected " +
                       text(positions[i]);
            }
            // glTF normals must be within tolerance of the unit vector; the other formats must
            // hold the model's normal exactly.
            if (gltf ? !near(file.normals[v], unit(normal)) : file.normals[v] != normal) {
                return where + "normal " + text(file.normals[v]) + ", expected " +
                       text(gltf ? unit(normal) : normal);
            }
            if (file.texCoords[v] != texCoord) {
                return where + "texture coordinates " + text(file.texCoords[v]) + ", expected " +
                       text(texCoord);
            }
            // For PLY, the sRGB colour is turned into bytes by colorByte and compared byte for
            // byte, so a channel of 0.5 must be stored as 128.
            if (ply) {
                const std::array<uint8_t, 3> bytes = {colorByte(srgb.r), colorByte(srgb.g),
                                                      colorByte(srgb.b)};
                if (file.colorBytes[v] != bytes) {
                    return where + "colour bytes " + std::to_string(file.colorBytes[v][0]) + " " +
                           std::to_string(file.colorBytes[v][1]) + " " +
                           std::to_string(file.colorBytes[v][2]) + ", expected " +
                           std::to_string(bytes[0]) + " " + std::to_string(bytes[1]) + " " +
                           std::to_string(bytes[2]);
                }
            } else if (file.colors[v] != color) {
                return where + "colour " + text(file.colors[v]) + ", expected " + text(color);
            }
            // When the reader yields no heights at all, this check is skipped; otherwise each
            // height must equal the model's exactly.
            if (!file.heights.empty() && file.heights[v] != height) {
                return where + "height " + std::to_string(file.heights[v]) + ", expected " +
                       std::to_string(height);
            }
        }
        // first is the file index of this mesh's vertex 0, because v has just moved past the mesh.
        // If the body has 100 vertices, the tentacles' local vertex 0 must appear in the file as
        // 100.
        const size_t first = v - positions.size();
        const auto& indices = m.indices;
        for (size_t i = 0; i < indices.size(); ++i) {
            if (file.indices[t * 3 + i] != first + indices[i]) {
                return "triangle " + std::to_string(i / 3) + " of " + m.name + ": corner " +
                       std::to_string(i % 3) + " is vertex " +
                       std::to_string(file.indices[t * 3 + i]) + ", expected " +
                       std::to_string(first + indices[i]);
            }
        }
        // t advances by this mesh's triangles, so the next mesh's corners are read from where this
        // one's end.
        t += indices.size() / 3;
    }
    return "";
}

// Builds the success text, "body N vertices M triangles, tentacles ...", from every mesh passed
// in, including those compare leaves out as empty.
std::string summary(const std::vector<ExpectedMesh>& meshes) {
    std::string text;
    for (const ExpectedMesh& m : meshes) {
        text += (text.empty() ? "" : ", ") + std::string(m.name) + " " +
                std::to_string(m.mesh->positions().size()) + " vertices " +
                std::to_string(m.indices.size() / 3) + " triangles";
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Only argv[1] is checked for a mode; an option given later is taken as a file name.
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool exporting = mode == "--export" || mode == "--export-empty";
    const int firstFile = exporting ? 2 : 1;
    // Wrong usage exits with 2, apart from the 1 that means a difference or a failed write.
    if (argc <= firstFile) {
        std::fprintf(stderr, "usage: %s [--export | --export-empty] FILE...\n", argv[0]);
        return 2;
    }
    AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    // The model is rebuilt with default settings, so checking and --export both use the same model
    // at rest.
    model.rebuild(look);
    int status = 0;
    if (exporting) {
        // --export-empty clears the list, so the same files are written holding no mesh.
        auto meshes = thalorin::io::exportedMeshes(model, thalorin::model::GradientSettings());
        if (mode == "--export-empty") {
            meshes.clear();
        }
        for (int i = firstFile; i < argc; ++i) {
            // A failed write is reported and sets status 1, but the remaining files are still
            // written.
            try {
                thalorin::io::writeMeshFile(argv[i], meshes);
            } catch (const thalorin::io::FileWriteExc& e) {
                std::fprintf(stderr, "%s\n", e.what());
                status = 1;
            }
        }
        return status;
    }
    // Body first, then tentacles: compare expects the file's objects and vertices in this order.
    const std::vector<ExpectedMesh> meshes = {
        expected("body", model.bodyMesh(), model.bodyHeights()),
        expected("tentacles", model.tentacleMesh(), model.tentacleHeights()),
    };
    for (int i = firstFile; i < argc; ++i) {
        MeshFileContents file;
        // A refusal from the reader is printed as it stands; this code adds the path only to
        // differences found by compare.
        std::string why = thalorin::test::readMeshFile(argv[i], file);
        if (why.empty()) {
            why = compare(argv[i], file, meshes);
            if (!why.empty()) {
                why = std::string(argv[i]) + ": " + why;
            }
        }
        // Every file is checked and reported even after one fails; the exit status is 1 if any
        // did.
        if (why.empty()) {
            std::printf("%s: %s: matches\n", argv[i], summary(meshes).c_str());
        } else {
            std::printf("%s\n", why.c_str());
            status = 1;
        }
    }
    return status;
}
