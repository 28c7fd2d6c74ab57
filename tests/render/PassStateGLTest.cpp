// A scope puts back every switch it made, in reverse order, whatever the
// state round it; and one asked for more switches than it holds refuses
// before it changes anything.

#include "render/PassState.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/gl/GlslProg.h"
#include "framework/gl/State.h"
#include "framework/gl/Texture.h"
#include "tests/render/PassGLFixture.h"

namespace thalorin::test {
namespace {

class PassStateGLTest : public PassGLTest {};

// Switches state that differs from the defaults first, so that putting back
// "the default" instead of "what was found" shows.
TEST_F(PassStateGLTest, PutsBackEverySwitchAsItFoundIt) {
    GLboolean fixtureDepthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &fixtureDepthWrite);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_FALSE);
    glScissor(1, 2, 30, 40);
    reef::gl::setViewport(reef::Area(3, 4, 50, 60));
    const reef::gl::Texture texture(4, 4);
    const GlStateSnapshot before = GlStateSnapshot::take();
    {
        render::PassState outer;
        outer.scene(camera).framebuffer(targets.occlusion).viewport(reef::Area(0, 0, 8, 8));
        outer.blend(GL_ONE, GL_ZERO).colorWrite(true).scissor(reef::Area(0, 0, 4, 4));
        outer.texture(1, texture).vertexAttribArray(1).disable(GL_DEPTH_TEST);
        {
            render::PassState inner;
            inner.enable(GL_DEPTH_TEST).depthWrite(false).matrices();
            inner.clear(reef::ColorA(0, 0, 0, 1), true);
        }
    }
    EXPECT_EQ(GlStateSnapshot::take().describe(), before.describe());
    // What the fixture's tear-down does not put back, for the tests after this one.
    glDisable(GL_BLEND);
    glDepthMask(fixtureDepthWrite);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

TEST_F(PassStateGLTest, RefusesASwitchPastItsRoomBeforeMakingIt) {
    const GlStateSnapshot before = GlStateSnapshot::take();
    {
        render::PassState state;
        for (size_t i = 0; i < render::PassState::kMaxSwitches; ++i) {
            state.enable(i % 2 ? GL_BLEND : GL_SCISSOR_TEST);
        }
        EXPECT_THROW(state.disable(GL_CULL_FACE), std::logic_error);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE)) << "left as the fixture set it";
    }
    EXPECT_EQ(GlStateSnapshot::take().describe(), before.describe());
}

}  // namespace
}  // namespace thalorin::test
