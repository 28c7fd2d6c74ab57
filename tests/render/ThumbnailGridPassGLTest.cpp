// The grid of thumbnails alone: the clear between the cells, a thumbnail the
// right way up, the fill and dots of a cell still waiting, the frames, and
// the GL state it leaves.

#include "render/ThumbnailGridPass.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/render/PassGLFixture.h"

namespace thalorin::test {
namespace {

class ThumbnailGridPassGLTest : public PassGLTest {
protected:
    // The output's pixel at window coordinates, y from the top as the cells'.
    std::array<int, 4> at(int x, int y) const { return pixel(x, kPassSize - 1 - y); }
};

// A still at a cell's size, as the thumbnails are drawn: its top half red,
// its bottom half blue, rows top first.
render::StillImage redOverBlue() {
    render::StillImage image;
    image.width = 24;
    image.height = 24;
    image.channels = 3;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool top = y < image.height / 2;
            image.pixels.insert(image.pixels.end(),
                                {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255)});
        }
    }
    return image;
}

// Three cells of 24 x 24 with gaps of 8: a thumbnail, the chosen one, at the
// top left; one waiting to its right; one that failed below the first.
TEST_F(ThumbnailGridPassGLTest, DrawsEachCellWhereItsBoundsSay) {
    const reef::gl::Texture thumbnail = render::ThumbnailGridPass::thumbnailTexture(redOverBlue());
    const reef::gl::Texture none;
    const std::vector<render::ThumbnailGridPass::Cell> cells = {
        {reef::Rectf(4, 4, 28, 28), &thumbnail, false, true},
        {reef::Rectf(36, 4, 60, 28), &none, true, false},
        {reef::Rectf(4, 36, 28, 60), nullptr, false, false},
    };
    clearOutput(reef::ColorA(1, 1, 1, 1));
    render::ThumbnailGridPass().draw(cells, targets);

    // The clear (0.07, 0.08, 0.1), the empty fill (0.12, 0.13, 0.16), the
    // dots (0.75, 0.78, 0.82), the chosen frame (1, 0.78, 0.35); the others'
    // frame (0.8, 0.85, 0.9) at 0.35 over the fill: 0.35 * 204 + 0.65 * 31.
    const std::array<int, 3> clear{18, 20, 26}, empty{31, 33, 41}, dots{191, 199, 209},
        gold{255, 199, 89}, thinFrame{91, 97, 107};
    const struct {
        const char* name;
        int x, y;
        std::array<int, 3> color;
    } cases[] = {
        {"between the cells", 32, 16, clear},
        {"right of the grid", 62, 40, clear},
        {"the thumbnail's first row, at the top", 16, 10, {255, 0, 0}},
        {"the thumbnail's second row, at the bottom", 16, 22, {0, 0, 255}},
        {"the chosen cell's frame, two pixels wide", 16, 5, gold},
        {"the chosen cell's frame, on the left", 5, 16, gold},
        {"a waiting cell's middle dot", 48, 16, dots},
        {"a waiting cell's left dot", 38, 16, dots},
        {"a waiting cell between its dots", 43, 16, empty},
        {"a waiting cell's frame, one pixel wide", 36, 20, thinFrame},
        {"inside that frame", 37, 20, empty},
        {"a failed cell: no dots", 16, 48, empty},
        {"a failed cell's frame", 16, 59, thinFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // llvmpipe rounds blended channels either way: allow 2/255.
        expectColor(at(c.x, c.y), c.color, 2);
    }
}

// The output, its viewport and window matrices were bound as the frame binds
// them, so every piece of state reads as before: the texture bindings after
// an upload, the unpack alignment and the colour too.
TEST_F(ThumbnailGridPassGLTest, LeavesTheStateAsItFoundIt) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    const GlStateSnapshot found = GlStateSnapshot::take();
    const reef::gl::Texture thumbnail = render::ThumbnailGridPass::thumbnailTexture(redOverBlue());
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_EQ(alignment, 2);
    render::ThumbnailGridPass().draw({{reef::Rectf(4, 4, 60, 60), &thumbnail, true, true}},
                                     targets);
    const GlStateSnapshot left = GlStateSnapshot::take();
    EXPECT_TRUE(left == found) << "found:\n" << found.describe() << "left:\n" << left.describe();
    GLfloat color[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[0], 0.25f);
    EXPECT_FLOAT_EQ(color[1], 0.5f);
    EXPECT_FLOAT_EQ(color[2], 0.75f);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

}  // namespace
}  // namespace thalorin::test
