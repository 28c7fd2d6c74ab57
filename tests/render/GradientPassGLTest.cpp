// The gradient strip alone: the model's colour stops laid along the strip,
// and the framebuffer and depth writes left as found.

#include "render/GradientPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/render/PassGLFixture.h"
#include "tests/support/GlTestUtil.h"

namespace thalorin::test {
namespace {

class GradientPassGLTest : public PassGLTest {};

TEST_F(GradientPassGLTest, LaysTheColourStopsAlongTheStrip) {
    const reef::Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1);
    const struct {
        const char* name;
        std::vector<reef::Color> colors;
        std::vector<float> starts;
        // Texels 0, 32 and 63 of the 64-texel strip, RGB.
        int left[3], middle[3], right[3];
    } cases[] = {
        // Texel centres at 0.5, 32.5 and 63.5 of 64: 255 * 0.5/64 = 2 of the
        // second colour at the left, 255 * 32.5/64 = 129.5 at the middle.
        {"red to blue", {red, blue}, {0, 1}, {253, 0, 2}, {126, 0, 129}, {2, 0, 253}},
        // Segments of 32 texels: 255 * 0.5/32 = 4 of the next colour.
        {"red, green, blue", {red, green, blue}, {0, 0.5f, 1}, {251, 4, 0}, {0, 251, 4}, {0, 4, 251}},
        {"one stop draws nothing over the black clear", {red}, {0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        look.gradient.colors = c.colors;
        look.gradient.starts = c.starts;
        const GlStateSnapshot before = GlStateSnapshot::take();
        render::GradientPass().render(look.gradient, targets);
        EXPECT_EQ(GlStateSnapshot::take().describe(), before.describe());
        ASSERT_TRUE(targets.gradientTexture);
        const std::vector<uint8_t> rgb = reef::test::readTexels(targets.gradientTexture, GL_RGB, 3);
        ASSERT_EQ(rgb.size(), 64u * 3);
        glBindTexture(GL_TEXTURE_2D, 0);
        const struct {
            int texel;
            const int* expected;
        } texels[] = {{0, c.left}, {32, c.middle}, {63, c.right}};
        for (const auto& t : texels) {
            for (int k = 0; k < 3; ++k) {
                // Colour interpolation rounds either way: one unit.
                EXPECT_NEAR(rgb[static_cast<size_t>(t.texel * 3 + k)], t.expected[k], 1)
                    << "texel " << t.texel << " channel " << k;
            }
        }
    }
}

TEST_F(GradientPassGLTest, TargetsWithoutAStripAreLeftAlone) {
    render::RenderTargets none;
    render::GradientPass().render(look.gradient, none);
    EXPECT_FALSE(none.gradientTexture);
}

}  // namespace
}  // namespace thalorin::test
