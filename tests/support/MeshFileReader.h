#pragma once
// Strict readers for the mesh files the program exports: they accept exactly
// the layout io/MeshExport writes (the PLY header with its properties in
// order, OBJ objects of "v x y z r g b", "vn", "vt" and "f a/a/a" lines, glTF
// meshes of one indexed triangle primitive with our five attributes) and
// reject anything else with a reason, so that a test comparing what they read
// cannot pass over a malformed file.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/math/Color.h"
#include "framework/math/Vector.h"

namespace thalorin::test {

// A named mesh within the file's arrays; triangles count from the file's first.
struct MeshFileObject {
    std::string name;
    size_t firstVertex = 0;
    size_t vertexCount = 0;
    size_t firstTriangle = 0;
    size_t triangleCount = 0;
};

struct MeshFileContents {
    // PLY has no objects: one, named "", holds all of it.
    std::vector<MeshFileObject> objects;
    std::vector<reef::Vec3f> positions;
    std::vector<reef::Vec3f> normals;
    std::vector<reef::Vec2f> texCoords;
    std::vector<reef::Color> colors;                 // OBJ and glTF
    std::vector<std::array<uint8_t, 3>> colorBytes;  // PLY
    std::vector<float> heights;                      // PLY and glTF
    std::vector<uint32_t> indices;                   // into the whole file's vertices, from 0
};

// Each returns why the bytes are not such a file, or "" with `out` filled.
std::string readPly(const std::string& bytes, MeshFileContents& out);
std::string readObj(const std::string& text, MeshFileContents& out);
std::string readGltf(const std::string& bytes, bool binary, MeshFileContents& out);
// By the extension (.ply, .obj, .glb, .gltf); the reason names the path.
std::string readMeshFile(const std::string& path, MeshFileContents& out);

}  // namespace thalorin::test
