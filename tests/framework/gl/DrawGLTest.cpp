// Drawing from client arrays, read back from a framebuffer: texture
// orientation under window matrices, restored state, and solids.

#include "framework/gl/Draw.h"

#include <gtest/gtest.h>
#include <png.h>

#include <memory>

#include "framework/gl/Fbo.h"
#include "framework/gl/State.h"
#include "framework/image/ImageSourceFile.h"
#include "tests/support/GlTestEnvironment.h"
#include "tests/support/GlTestUtil.h"
#include "tests/support/TestImages.h"

namespace reef::test {
namespace {

// Pixel coordinates passed to readPixel run from 0 to 7, so kSize - 1 names the last row or
// column.
constexpr int kSize = 8;

// Draws into an 8 x 8 single-sampled target under window matrices.
class DrawGLTest : public GlTest {
protected:
    // Nearest filtering keeps each texel a flat colour; clearing to opaque black makes untouched
    // pixels read as kBlack, and the white current colour lets untextured shapes read as kWhite.
    void SetUp() override {
        GlTest::SetUp();
        Fbo::Format format;
        format.minFilter = GL_NEAREST;
        format.magFilter = GL_NEAREST;
        target_ = gl::Fbo(kSize, kSize, format);
        target_.bindFramebuffer();
        gl::setViewport(target_.getBounds());
        // Paired with popMatrices in TearDown so each case's setWindowMatrices call does not carry
        // into the next case.
        gl::pushMatrices();
        gl::clear(ColorA(0, 0, 0, 1));
        glColor4f(1, 1, 1, 1);
    }
    // Undoes SetUp in reverse order and puts the viewport back to the window size; the target is
    // released before the base teardown runs.
    void TearDown() override {
        gl::popMatrices();
        gl::Fbo::unbindFramebuffer();
        gl::setViewport(Area(0, 0, kGlTestWindowWidth, kGlTestWindowHeight));
        target_.reset();
        GlTest::TearDown();
    }

    using Fbo = gl::Fbo;
    gl::Fbo target_;
};

// A 2 x 2 texture whose first row is red and second row blue.
gl::Texture redOverBlue() {
    PngDescription png;
    png.width = 2;
    png.height = 2;
    png.colorType = PNG_COLOR_TYPE_RGB;
    // Three bytes per pixel, two pixels per row: the first six bytes are red twice, the last six
    // blue twice.
    png.rows = {255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255};
    const std::vector<uint8_t> bytes = encodePng(png);
    gl::Texture::Format format;
    format.minFilter = GL_NEAREST;
    format.magFilter = GL_NEAREST;
    return gl::Texture(std::make_shared<ImageSourceFile>(bytes.data(), bytes.size()), format);
}

const std::array<uint8_t, 4> kRed = {255, 0, 0, 255};
const std::array<uint8_t, 4> kBlue = {0, 0, 255, 255};
const std::array<uint8_t, 4> kWhite = {255, 255, 255, 255};
const std::array<uint8_t, 4> kBlack = {0, 0, 0, 255};

// With the origin at the upper left, y grows downward, so texture row 0 (red) is drawn at the top;
// with a lower-left origin the same draw puts blue at the top.
TEST_F(DrawGLTest, TextureFirstRowLandsAtTheTopUnderUpperLeftWindowMatrices) {
    const struct {
        const char* name;
        bool originUpperLeft;
        std::array<uint8_t, 4> top, bottom;
    } cases[] = {
        {"origin upper left", true, kRed, kBlue},
        {"origin lower left", false, kBlue, kRed},
    };
    const gl::Texture texture = redOverBlue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gl::setWindowMatrices(kSize, kSize, c.originUpperLeft);
        gl::drawTexture(texture, Rectf(0, 0, kSize, kSize));
        // glReadPixels counts rows from the bottom.
        EXPECT_EQ(readPixel(3, kSize - 1), c.top);
        EXPECT_EQ(readPixel(3, 0), c.bottom);
    }
}

TEST_F(DrawGLTest, DrawTextureRestoresBindingEnableAndClientArrays) {
    const gl::Texture texture = redOverBlue();
    // A different texture is bound and the vertex array enabled beforehand, so the checks below
    // show drawTexture restores prior state rather than resetting it to defaults.
    const gl::Texture other(2, 2);
    glBindTexture(GL_TEXTURE_2D, other.getId());
    glEnableClientState(GL_VERTEX_ARRAY);
    gl::setWindowMatrices(kSize, kSize);
    gl::drawTexture(texture);

    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), other.getId());
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_TRUE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), GL_FALSE);
    // Switched off here so the enabled client array does not leak into later cases.
    glDisableClientState(GL_VERTEX_ARRAY);
    // The 2 x 2 texture covered only the top-left 2 x 2 pixels.
    EXPECT_EQ(readPixel(0, kSize - 1), kRed);
    EXPECT_EQ(readPixel(kSize - 1, 0), kBlack);
}

TEST_F(DrawGLTest, DrawRectCoversTheTarget) {
    gl::setWindowMatrices(kSize, kSize);
    gl::drawRect(Rectf(0, 0, kSize, kSize));
    EXPECT_EQ(readPixel(0, 0), kWhite);
    EXPECT_EQ(readPixel(kSize - 1, kSize - 1), kWhite);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), GL_FALSE);
}

TEST_F(DrawGLTest, SolidsDrawWithoutErrorsAndLeaveArraysDisabled) {
    gl::setWindowMatrices(kSize, kSize);
    // A cube of size 4 centred at (4, 4) spans pixels 2 to 6, so pixel (4, 4) lies inside it.
    gl::drawCube(Vec3f(4, 4, 0), Vec3f(4, 4, 1));
    EXPECT_EQ(readPixel(4, 4), kWhite);
    gl::clear(ColorA(0, 0, 0, 1));
    // Flattened so that the sphere stays inside the window matrices' depth range of -1 .. 1.
    gl::pushModelView();
    gl::scale(Vec3f(1, 1, 0.1f));
    gl::drawSphere(Vec3f(4, 4, 0), 3.0f, 12);
    gl::popModelView();
    EXPECT_EQ(readPixel(4, 4), kWhite);
    // A segment count of -1 is passed as an edge case; only the array state checked below is
    // asserted for it and the later solids.
    gl::drawSphere(Vec3f(4, 4, 0), 3.0f, -1);
    gl::drawCylinder(1, 1, 4, 12, 1);
    gl::drawArrow(Vec3f(1, 1, 0), Vec3f(6, 6, 0), 1.0f, 0.5f);
    // Every solid draw above must leave all three client arrays disabled.
    for (GLenum array : {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
        EXPECT_EQ(glIsEnabled(array), GL_FALSE);
    }
}

}  // namespace
}  // namespace reef::test
