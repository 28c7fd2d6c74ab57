// The subsurface pass alone on the small model: its options reach the
// picture, it draws nothing when off, and it leaves the state as found.

#include "render/SubsurfacePass.h"

#include <gtest/gtest.h>

#include <array>

#include "framework/gl/State.h"
#include "render/GradientPass.h"
#include "render/PassState.h"
#include "tests/render/PassGLFixture.h"

namespace thalorin::test {
namespace {

// Fixture whose SetUp fills the scene target with a white gradient and the occlusion target with
// white, so the colour at the model's middle depends only on the SubsurfaceOptions each test
// passes to drawnMiddle.
class SubsurfacePassGLTest : public PassGLTest {
protected:
    void SetUp() override {
        PassGLTest::SetUp();
        pass.load(loadSourceAsset);
        // A white strip and no occlusion: the colour is the options' own.
        look.gradient.colors = {reef::Color(1, 1, 1), reef::Color(1, 1, 1)};
        look.gradient.starts = {0, 1};
        render::GradientPass().render(look.gradient, targets);
        // The current framebuffer is saved before the occlusion target is bound and bound again
        // after the clear, so the tests still draw into whatever the base fixture had bound.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        targets.occlusion.bindFramebuffer();
        reef::gl::clear(reef::ColorA(1, 1, 1, 1), false);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(bound));
    }

    // The model's middle, drawn under the scene camera.
    std::array<int, 4> drawnMiddle(const render::SubsurfaceOptions& options) {
        // Opaque black first: any non-zero colour channel at the centre then came from the pass,
        // and OffItDrawsNothing can expect exactly 0, 0, 0, 255.
        clearOutput(reef::ColorA(0, 0, 0, 1));
        {
            render::PassState scene;
            scene.scene(camera);
            pass.draw(options, frame(), targets, buffers);
        }
        return pixel(kPassSize / 2, kPassSize / 2);
    }

    render::SubsurfacePass pass;
};

TEST_F(SubsurfacePassGLTest, TheDiffuseColourTintsTheModel) {
    const struct {
        const char* name;
        reef::Color diffuse;
        int lit;  // the channel that shows
    } cases[] = {{"red", reef::Color(1, 0, 0), 0}, {"blue", reef::Color(0, 0, 1), 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        render::SubsurfaceOptions options;
        options.diffuse = c.diffuse;
        const std::array<int, 4> middle = drawnMiddle(options);
        for (int k = 0; k < 3; ++k) {
            if (k == c.lit) {
                // Over 40 for the lit channel and exactly 0 for the others, since the white
                // gradient and white occlusion add no hue of their own.
                EXPECT_GT(middle[k], 40) << "channel " << k;
            } else {
                EXPECT_EQ(middle[k], 0) << "channel " << k;
            }
        }
    }
}

TEST_F(SubsurfacePassGLTest, MoreAmbientLightsTheModelMore) {
    render::SubsurfaceOptions dim;
    dim.ambient = 0;
    render::SubsurfaceOptions bright;
    bright.ambient = 2 * render::SubsurfaceOptions().ambient;
    // Channel 0 is compared with a margin of 20, so a difference of a few levels does not count as
    // brighter.
    EXPECT_GT(drawnMiddle(bright)[0], drawnMiddle(dim)[0] + 20);
}

TEST_F(SubsurfacePassGLTest, OffItDrawsNothing) {
    render::SubsurfaceOptions options;
    options.useSss = false;
    EXPECT_FALSE(pass.shadesWith(options));
    EXPECT_EQ(drawnMiddle(options), (std::array<int, 4>{0, 0, 0, 255}));
}

TEST_F(SubsurfacePassGLTest, LeavesTheStateAsItFoundIt) {
    const render::SubsurfaceOptions options;
    const GlStateSnapshot before = GlStateSnapshot::take();
    // Called without a PassState, so the two snapshots compare the state around the draw alone.
    pass.draw(options, frame(), targets, buffers);
    EXPECT_EQ(GlStateSnapshot::take().describe(), before.describe());
}

}  // namespace
}  // namespace thalorin::test
