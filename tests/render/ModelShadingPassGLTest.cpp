// The lit model alone, by bump-gradient and by Phong: coloured from the
// gradient strip, mottled by the noise as much as textureAlpha says, and the
// state left as found.

#include "render/ModelShadingPass.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "framework/gl/Texture.h"
#include "render/BackgroundPass.h"
#include "render/GradientPass.h"
#include "render/PassState.h"
#include "tests/render/PassGLFixture.h"

namespace thalorin::test {
namespace {

// A 1 x 1 RGB texture of one texel.
reef::gl::Texture texel(uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t rgb[] = {r, g, b};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    glBindTexture(GL_TEXTURE_2D, 0);
    return reef::gl::Texture(GL_TEXTURE_2D, id, 1, 1);
}

class ModelShadingPassGLTest : public PassGLTest {
protected:
    void SetUp() override {
        PassGLTest::SetUp();
        pass.load(loadSourceAsset);
        // Dark enough that the lit colour stays below saturation.
        look.gradient.colors = {reef::Color(0.3f, 0, 0), reef::Color(0.3f, 0, 0)};
        look.gradient.starts = {0, 1};
        render::GradientPass().render(look.gradient, targets);
    }

    // The model's middle, drawn under the scene camera and light 0.
    std::array<int, 4> drawnMiddle(const render::ModelShadingOptions& options) {
        clearOutput(reef::ColorA(0, 0, 0, 1));
        {
            render::PassState scene;
            scene.scene(camera);
            render::BackgroundPass().placeLight(lights);
            pass.draw(options, targets, buffers, blackNoise, flatNormals);
        }
        return pixel(kPassSize / 2, kPassSize / 2);
    }

    render::ModelShadingPass pass;
    const reef::gl::Texture blackNoise = texel(0, 0, 0);
    const reef::gl::Texture flatNormals = texel(128, 128, 255);
};

const struct {
    const char* name;
    bool bumpMapping;
} kPrograms[] = {{"bump-gradient", true}, {"Phong", false}};

TEST_F(ModelShadingPassGLTest, TheModelTakesTheGradientsColour) {
    for (const auto& p : kPrograms) {
        SCOPED_TRACE(p.name);
        render::ModelShadingOptions options;
        options.bumpMapping = p.bumpMapping;
        const std::array<int, 4> middle = drawnMiddle(options);
        EXPECT_GT(middle[0], 10);
        EXPECT_EQ(middle[1], 0);
        EXPECT_EQ(middle[2], 0);
    }
}

// Over black noise the mottling takes mix(1, 0.5, textureAlpha) of the
// colour: all of it at 0, half at 1.
TEST_F(ModelShadingPassGLTest, TextureAlphaSetsHowMuchTheNoiseDarkens) {
    for (const auto& p : kPrograms) {
        SCOPED_TRACE(p.name);
        render::ModelShadingOptions none;
        none.bumpMapping = p.bumpMapping;
        none.textureAlpha = 0;
        render::ModelShadingOptions full = none;
        full.textureAlpha = 1;
        const int plain = drawnMiddle(none)[0];
        ASSERT_GT(plain, 10);
        // One unit of rounding either way.
        EXPECT_NEAR(drawnMiddle(full)[0], plain / 2.0, 1.0);
    }
}

TEST_F(ModelShadingPassGLTest, LeavesTheStateAsItFoundIt) {
    for (const auto& p : kPrograms) {
        SCOPED_TRACE(p.name);
        render::ModelShadingOptions options;
        options.bumpMapping = p.bumpMapping;
        const GlStateSnapshot before = GlStateSnapshot::take();
        pass.draw(options, targets, buffers, blackNoise, flatNormals);
        EXPECT_EQ(GlStateSnapshot::take().describe(), before.describe());
    }
}

}  // namespace
}  // namespace thalorin::test
