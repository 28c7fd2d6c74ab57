// The bloom alone, with a white square for the model: the glow reaches past
// the square, the square's depth is written without its colour, nothing is
// drawn without the program, and the state is left as found.

#include "render/BloomPass.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/render/PassGLFixture.h"
#include "tests/support/ProgramRemoval.h"

namespace thalorin::test {
namespace {

// The square from 24 to 40 in both directions, under the window matrices in
// force (y down), front-facing.
void drawSquare(float r, float g, float b) {
    glColor4f(r, g, b, 1);
    glBegin(GL_QUADS);
    glVertex2f(24, 24);
    glVertex2f(24, 40);
    glVertex2f(40, 40);
    glVertex2f(40, 24);
    glEnd();
}

class BloomPassGLTest : public PassGLTest {
protected:
    void SetUp() override {
        PassGLTest::SetUp();
        pass.load(loadSourceAsset);
    }

    void draw() {
        pass.draw(targets, [] { drawSquare(1, 1, 1); }, [] { drawSquare(1, 0, 0); });
    }

    render::BloomPass pass;
};

TEST_F(BloomPassGLTest, TheGlowReachesPastTheModel) {
    ASSERT_TRUE(pass.glowsInto(targets));
    draw();
    EXPECT_EQ(pixel(32, 32), (std::array<int, 4>{255, 255, 255, 255}));
    // The blur runs at 64 x 64, one texel each way: the pixel next to the
    // square takes some of it; one well away none.
    const std::array<int, 4> next = pixel(41, 32);
    EXPECT_GT(next[0], 0);
    EXPECT_LT(next[0], 255);
    EXPECT_EQ(pixel(5, 5), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(BloomPassGLTest, WritesTheModelsDepthWithoutItsColour) {
    draw();
    float depth = 0;
    glReadPixels(32, 32, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_LT(depth, 1.0f);
    EXPECT_EQ(pixel(32, 32)[1], 255) << "the depth pass's red must not show";
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
}

TEST_F(BloomPassGLTest, WithoutItsProgramItDrawsNothing) {
    const ProgramRemoval removed(pass.program());
    EXPECT_FALSE(pass.glowsInto(targets));
    draw();
    EXPECT_EQ(pixel(32, 32), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(BloomPassGLTest, LeavesTheStateAsItFoundIt) {
    const GlStateSnapshot before = GlStateSnapshot::take();
    draw();
    EXPECT_EQ(GlStateSnapshot::take().describe(), before.describe());
}

}  // namespace
}  // namespace thalorin::test
