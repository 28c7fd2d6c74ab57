// gltf_pose FILE TIME OUT.glb: the meshes of the animated glTF FILE posed at
// TIME seconds of its animation "sway" by our own evaluator
// (tests/support/GltfPoser), written as a static glb, for looking at what the
// evaluator makes of a file in any viewer.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "io/MeshExport.h"
#include "tests/support/GltfPoser.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gltf_pose FILE TIME OUT.glb\n");
        return 2;
    }
    const thalorin::test::GltfPoser poser(argv[1]);
    if (!poser.error().empty()) {
        std::fprintf(stderr, "gltf_pose: %s\n", poser.error().c_str());
        return 1;
    }
    try {
        const std::vector<std::string> animations = poser.animationNames();
        const std::string animation = animations.empty() ? "" : "sway";
        std::vector<thalorin::io::ExportedMesh> meshes;
        for (const thalorin::test::PosedMesh& posed : poser.pose(animation, std::atof(argv[2]))) {
            thalorin::io::ExportedMesh mesh;
            mesh.name = posed.name;
            for (size_t v = 0; v < posed.positions.size(); ++v) {
                const auto& p = posed.positions[v];
                const auto& n = posed.normals[v];
                mesh.positions.emplace_back(float(p[0]), float(p[1]), float(p[2]));
                mesh.normals.emplace_back(float(n[0]), float(n[1]), float(n[2]));
            }
            mesh.texCoords = posed.texCoords;
            mesh.colors = posed.colors;
            mesh.heights = posed.heights;
            mesh.indices = posed.indices;
            meshes.push_back(std::move(mesh));
        }
        thalorin::io::writeMeshFile(argv[3], meshes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gltf_pose: %s\n", e.what());
        return 1;
    }
    return 0;
}
