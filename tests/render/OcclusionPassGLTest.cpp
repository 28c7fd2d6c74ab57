// The ambient-occlusion pre-pass alone on the small model: the normal-depth
// image holds the model where it stands, the kernel's darkness follows the
// options, a stage without its program is skipped, and the state is left
// as found.

#include "render/OcclusionPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/gl/State.h"
#include "render/TextureDirectory.h"
#include "tests/render/PassGLFixture.h"
#include "tests/support/ProgramRemoval.h"

namespace thalorin::test {
namespace {

// RGBA floats of a target's colour image, rows from the bottom.
std::vector<float> readImage(const reef::gl::Fbo& target) {
    const reef::gl::Texture texture = target.getTexture(0);
    std::vector<float> rgba(static_cast<size_t>(texture.getWidth()) * texture.getHeight() * 4);
    texture.bind(0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, rgba.data());
    texture.unbind(0);
    return rgba;
}

const float* at(const std::vector<float>& image, int x, int y) {
    return &image[(static_cast<size_t>(y) * kPassSize + x) * 4];
}
// A pointer into a temporary image would dangle.
const float* at(std::vector<float>&& image, int x, int y) = delete;

class OcclusionPassGLTest : public PassGLTest {
protected:
    void SetUp() override {
        PassGLTest::SetUp();
        pass.load(loadSourceAsset);
        std::vector<std::string> names;
        render::loadTextureDirectory(sourceAssetDirectory() + "noise/", noise, names, GL_REPEAT);
        ASSERT_FALSE(noise.empty());
    }

    void render(const render::OcclusionOptions& options) {
        pass.render(options, frame(), targets, buffers, noise.front());
    }

    render::OcclusionPass pass;
    std::vector<reef::gl::Texture> noise;
};

// The middle is the model's front, facing the camera; the corner is empty.
TEST_F(OcclusionPassGLTest, TheNormalDepthImageHoldsTheModelWhereItStands) {
    render(render::OcclusionOptions());
    const std::vector<float> normalDepth = readImage(targets.normalDepth);
    const float* middle = at(normalDepth, kPassSize / 2, kPassSize / 2);
    const float normal[3] = {middle[0] * 2 - 1, middle[1] * 2 - 1, middle[2] * 2 - 1};
    EXPECT_NEAR(std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]),
                1.0f, 0.02f);
    EXPECT_GT(normal[2], 0.5f) << "faces the camera";
    EXPECT_GT(middle[3], 0.0f);
    EXPECT_LT(middle[3], 1.0f);
    const float* corner = at(normalDepth, 1, 1);
    EXPECT_EQ(std::vector<float>(corner, corner + 4), (std::vector<float>{0, 0, 0, 1}));
    const std::vector<float> occlusion = readImage(targets.occlusion);
    EXPECT_EQ(at(occlusion, 1, 1)[0], 1.0f) << "no surface, no occlusion";
}

// A pixel's occlusion is 1 - darkness * occluded: with darkness 0 nothing
// darkens, and more darkness never lightens a pixel.
TEST_F(OcclusionPassGLTest, DarknessScalesTheOcclusion) {
    render::OcclusionOptions none;
    none.darkness = 0;
    render(none);
    const std::vector<float> unshaded = readImage(targets.occlusion);
    for (size_t i = 0; i < unshaded.size(); i += 4) {
        ASSERT_EQ(unshaded[i], 1.0f) << "pixel " << i / 4;
    }
    render::OcclusionOptions full;
    full.darkness = 1;
    full.totalStrength = 4 * render::OcclusionOptions().totalStrength;
    render(full);
    const std::vector<float> shaded = readImage(targets.occlusion);
    int darkened = 0;
    for (size_t i = 0; i < shaded.size(); i += 4) {
        darkened += shaded[i] < 0.99f;
    }
    EXPECT_GT(darkened, 0) << "the body's creases darken";
}

TEST_F(OcclusionPassGLTest, AStageWithoutItsProgramIsSkipped) {
    const reef::ColorA marker(0.25f, 0.5f, 0.75f, 1);
    const struct {
        const char* name;
        bool normalDepth;  // which program is taken out
        const reef::gl::Fbo* untouched;
    } cases[] = {
        {"normal-depth", true, &targets.normalDepth},
        {"occlusion", false, &targets.occlusion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
        c.untouched->bindFramebuffer();
        reef::gl::clear(marker, false);
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(bound));
        {
            const ProgramRemoval removed(c.normalDepth ? pass.normalDepthProgram()
                                                       : pass.occlusionProgram());
            render(render::OcclusionOptions());
        }
        const std::vector<float> image = readImage(*c.untouched);
        const float* middle = at(image, kPassSize / 2, kPassSize / 2);
        // Half-float storage holds these quarters exactly.
        EXPECT_EQ(std::vector<float>(middle, middle + 4),
                  (std::vector<float>{marker.r, marker.g, marker.b, marker.a}));
    }
}

TEST_F(OcclusionPassGLTest, LeavesTheStateAsItFoundIt) {
    reef::gl::setViewport(reef::Area(3, 4, 50, 60));
    const GlStateSnapshot before = GlStateSnapshot::take();
    render(render::OcclusionOptions());
    EXPECT_EQ(GlStateSnapshot::take().describe(), before.describe());
}

}  // namespace
}  // namespace thalorin::test
