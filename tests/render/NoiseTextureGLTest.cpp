// The noise texture: the noise image uploaded as an 8-bit luminance texture
// with the default format.

#include "render/NoiseTexture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/GlTestEnvironment.h"
#include "tests/support/GlTestUtil.h"

namespace thalorin::test {
namespace {

using reef::test::readTexels;
using reef::test::texLevelParameter;
using reef::test::texParameter;

// Adds nothing to GlTest; exists so the test takes part in the shared GL environment under its own
// fixture name.
class NoiseTextureGLTest : public GlTest {};

TEST_F(NoiseTextureGLTest, UploadsTheNoiseImageAsLuminanceWithTheDefaultFormat) {
    const reef::gl::Texture texture = render::makeNoiseTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture.getWidth(), 256);
    EXPECT_EQ(texture.getHeight(), 256);
    // Reports the luminance format as stored in the wrapper; the level width is checked below from
    // GL itself, so wrapper and upload are both covered.
    EXPECT_EQ(texture.getInternalFormat(), GL_LUMINANCE);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texLevelParameter(texture, GL_TEXTURE_WIDTH), 256);

    const std::vector<uint8_t> texels = readTexels(texture, GL_LUMINANCE, 1);
    const reef::Channel8u image = render::makeNoiseImage();
    // Bytes match the image only because rows are 256 one-byte texels with no padding, and the
    // image is the same on every computation.
    EXPECT_EQ(std::memcmp(texels.data(), image.getData(), texels.size()), 0);
    // Puts the 2-D binding back to zero for the tests that follow.
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace
}  // namespace thalorin::test
