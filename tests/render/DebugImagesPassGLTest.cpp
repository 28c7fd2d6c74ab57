// The pre-pass images over the frame alone: which image each switch shows.

#include "render/DebugImagesPass.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/gl/State.h"
#include "tests/render/PassGLFixture.h"

namespace thalorin::test {
namespace {

class DebugImagesPassGLTest : public PassGLTest {
protected:
    // Clears one target to a colour, then binds again whatever framebuffer was bound before, so
    // the caller's target for drawing and reading is the same afterwards.
    static void fill(const reef::gl::Fbo& target, const reef::ColorA& color) {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        target.bindFramebuffer();
        reef::gl::clear(color, false);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(bound));
    }
};

// The two images and the frame are filled with distinct colours, red, green and blue, so a single
// pixel read tells which one ended on top.
TEST_F(DebugImagesPassGLTest, EachSwitchShowsItsImageOverTheFrame) {
    const std::array<int, 4> frameColor{0, 0, 255, 255}, occlusion{255, 0, 0, 255},
        normalDepth{0, 255, 0, 255};
    const struct {
        const char* name;
        bool depthTexture, normalDepth;
        std::array<int, 4> shown;
    } cases[] = {
        {"neither", false, false, frameColor},
        {"occlusion image", true, false, occlusion},
        {"normal-depth image", false, true, normalDepth},
        {"both: the normal-depth image over the other", true, true, normalDepth},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three are refilled in each case, so nothing an earlier case drew carries into the
        // next.
        fill(targets.occlusion, reef::ColorA(1, 0, 0, 1));
        fill(targets.normalDepth, reef::ColorA(0, 1, 0, 1));
        clearOutput(reef::ColorA(0, 0, 1, 1));
        // Whatever colour the scene left current, the images show as they are.
        glColor4f(0.5f, 0.5f, 0.5f, 1);
        render::DebugImageOptions options;
        options.viewDepthTexture = c.depthTexture;
        options.viewNormalDepth = c.normalDepth;
        render::DebugImagesPass().draw(options, targets);
        // Pixels near opposite corners, so the shown image must cover the whole output, not just
        // its middle.
        EXPECT_EQ(pixel(3, 5), c.shown);
        EXPECT_EQ(pixel(kPassSize - 2, kPassSize - 3), c.shown);
    }
}

}  // namespace
}  // namespace thalorin::test
