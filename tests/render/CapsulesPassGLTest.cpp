// The physics capsules alone: drawn black where the tentacle's links stand,
// nothing for a model without tentacles, the model-view left as found.

#include "render/CapsulesPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "framework/gl/State.h"
#include "render/PassState.h"
#include "tests/render/PassGLFixture.h"

namespace thalorin::test {
namespace {

class CapsulesPassGLTest : public PassGLTest {
protected:
    // Black pixels over a white clear after drawing the capsules.
    int blackPixels() {
        clearOutput(reef::ColorA(1, 1, 1, 1));
        {
            render::PassState scene;
            scene.scene(camera);
            render::CapsulesPass().draw(model);
        }
        int black = 0;
        for (int y = 0; y < kPassSize; ++y) {
            for (int x = 0; x < kPassSize; ++x) {
                black += pixel(x, y) == std::array<int, 4>{0, 0, 0, 255};
            }
        }
        return black;
    }
};

TEST_F(CapsulesPassGLTest, DrawsTheLinksOfEveryChainInBlack) {
    ASSERT_EQ(model.tentacleChains().size(), 1u);
    EXPECT_GT(blackPixels(), 0);

    look.tentacles.inLine = 0;
    rebuildModel();
    ASSERT_TRUE(model.tentacleChains().empty());
    EXPECT_EQ(blackPixels(), 0);
}

TEST_F(CapsulesPassGLTest, LeavesTheModelViewAsItFoundIt) {
    render::PassState scene;
    scene.scene(camera);
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    const GlStateSnapshot state = GlStateSnapshot::take();
    render::CapsulesPass().draw(model);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    EXPECT_TRUE(std::equal(before, before + 16, after));
    EXPECT_EQ(GlStateSnapshot::take().describe(), state.describe());
}

}  // namespace
}  // namespace thalorin::test
