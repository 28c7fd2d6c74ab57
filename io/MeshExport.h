#pragma once
// The model's meshes as files other programs read: glTF 2.0 (binary .glb or
// text .gltf with the buffer embedded), binary little-endian PLY and OBJ with
// vertex colours. Every vertex carries its gradient colour and, except in
// OBJ, which has no place for it, its height. glTF holds unit normals, the
// other formats the normals as they are.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/math/Color.h"
#include "framework/math/Vector.h"

namespace thalorin::model {
class AnemoneModel;
struct GradientSettings;
}  // namespace thalorin::model

namespace thalorin::io {

// One triangle mesh as exported: every array has one element a vertex, three
// indices a triangle.
struct ExportedMesh {
    std::string name;
    std::vector<reef::Vec3f> positions;
    std::vector<reef::Vec3f> normals;
    std::vector<reef::Vec2f> texCoords;
    std::vector<reef::Color> colors;
    std::vector<float> heights;  // 0 at the sole, 1 at the tentacle tips
    std::vector<uint32_t> indices;
};

enum class MeshFormat { Glb, Gltf, Ply, Obj };

// Where a file's bytes go, in order, as they are made.
using ByteSink = std::function<void(const char* bytes, size_t count)>;

// The format named by the path's extension (any case), or none.
std::optional<MeshFormat> meshFormatForPath(const std::string& path);

// The extensions meshFormatForPath knows, for messages: ".glb, .gltf, .ply, .obj".
const char* knownMeshExtensions();

// Whether the triangle has no area to float precision: its height is at most
// 1e-6 of its longest side (points and lines included).
bool isFlatTriangle(const reef::Vec3f& a, const reef::Vec3f& b, const reef::Vec3f& c);

// "body" and "tentacles" as the model holds them now, each vertex coloured by
// its height from the gradient's stops (gradientColorAt), without the model's
// flat triangles (viewers take them for lines). Every vertex stays, so the
// model's vertex numbers hold in the files.
std::vector<ExportedMesh> exportedMeshes(const model::AnemoneModel& model,
                                         const model::GradientSettings& gradient);

// The factor that takes the model's lengths, a millimetre a unit, to `unit`
// ("m", "cm" or "model"); none for another name.
std::optional<double> lengthScale(const std::string& unit);

// The units lengthScale knows, for messages: "m, cm or model".
const char* knownLengthUnits();

// Every position times `scale`, so that readers see true sizes without a
// transform of their own; normals keep their direction.
void scalePositions(std::vector<ExportedMesh>& meshes, double scale);

// The vertices a file holds of `mesh`: none when it is left out as empty.
size_t writtenVertexCount(const ExportedMesh& mesh);

// The bytes of the file. Empty meshes (no vertex or no triangle) are left out.
// Throws std::invalid_argument when a mesh's arrays differ in length, or an
// index is past its vertices or does not complete a triangle.
std::string encodeMeshes(const std::vector<ExportedMesh>& meshes, MeshFormat format);

// Writes the file atomically, in the format of its extension. Throws
// FileWriteExc ("path: reason") when the extension is unknown or the file
// cannot be written; an existing file then stays as it was.
void writeMeshFile(const std::string& path, const std::vector<ExportedMesh>& meshes);

}  // namespace thalorin::io
