// A mesh from client arrays: the colours it holds, or the current colour
// when it holds none (or too few), and every client array off afterwards.

#include "render/DrawMesh.h"

#include <gtest/gtest.h>

#include <array>

#include "model/TriangleMesh.h"
#include "tests/render/PassGLFixture.h"

namespace thalorin::test {
namespace {

class DrawMeshGLTest : public PassGLTest {};

// A triangle that covers the whole output under the window matrices.
model::TriangleMesh coveringTriangle() {
    model::TriangleMesh mesh;
    const float s = kPassSize;
    const reef::Vec3f positions[3] = {{-s, -s, 0}, {3 * s, -s, 0}, {-s, 3 * s, 0}};
    mesh.appendPositions(positions, 3);
    const uint32_t indices[3] = {0, 1, 2};
    mesh.appendIndices(indices, 3);
    return mesh;
}

// The mesh holds no colours: it takes the current one, whichever other
// arrays it has.
TEST_F(DrawMeshGLTest, DrawsInTheCurrentColourAndDisablesItsArrays) {
    const reef::Vec3f normal(0, 0, 1);
    const reef::Vec2f texCoord(0.5f, 0.5f);
    const struct {
        const char* name;
        int normals, texCoords;
    } cases[] = {
        {"positions alone", 0, 0},
        {"normals and texture coordinates", 3, 3},
        // Arrays shorter than the positions are left out rather than over-read.
        {"one normal, one texture coordinate", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearOutput(reef::ColorA(0, 0, 0, 1));
        model::TriangleMesh mesh = coveringTriangle();
        for (int i = 0; i < c.normals; ++i) {
            mesh.appendNormals(&normal, 1);
        }
        for (int i = 0; i < c.texCoords; ++i) {
            mesh.appendTexCoords(&texCoord, 1);
        }
        glColor4f(0, 1, 0, 1);
        render::drawMesh(mesh);
        const std::array<int, 4> green{0, 255, 0, 255};
        EXPECT_EQ(pixel(4, 4), green);
        EXPECT_EQ(pixel(kPassSize - 4, kPassSize - 4), green);
        for (GLenum array :
             {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
            EXPECT_EQ(glIsEnabled(array), GL_FALSE) << "array " << array;
        }
    }
}

// Nothing to draw: no error, no pixel.
TEST_F(DrawMeshGLTest, AnEmptyMeshDrawsNothing) {
    glColor4f(0, 1, 0, 1);
    render::drawMesh(model::TriangleMesh());
    EXPECT_EQ(pixel(kPassSize / 2, kPassSize / 2), (std::array<int, 4>{0, 0, 0, 255}));
}

}  // namespace
}  // namespace thalorin::test
