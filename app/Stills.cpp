// Stills: the frame drawn once more into an off-screen target of any size the
// driver allows, with the camera's pose and a lens of the still's aspect, and
// without the panel or overlays. The window's own targets and lens are put
// back afterwards, so the next frame on screen is as it would have been.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/StillBudget.h"
#include "app/ThalorinApp.h"
#include "framework/app/RendererGl.h"
#include "framework/gl/State.h"

using reef::Area;
using reef::Vec2i;
using reef::gl::Fbo;

namespace {

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// Decimal gigabytes to one place: 2,500,000,000 bytes reads "2.5 GB".
std::string gigabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

}  // namespace

// Each side is limited by the smaller of the largest texture and renderbuffer sides and by that
// axis's viewport limit; a 16384 texture limit, an 8192 renderbuffer limit and 16384x16384
// viewport dimensions give 8192x8192.
Vec2i ThalorinApp::maxStillSize() const {
    GLint texture = 0;
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &renderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    const int side = std::min(texture, renderbuffer);
    return Vec2i(std::min(side, static_cast<int>(viewport[0])),
                 std::min(side, static_cast<int>(viewport[1])));
}

// Throws StillExc before any target is made: first for a side outside 1 to the driver's limit,
// then when the estimated memory exceeds the allowance, naming the largest size of the same shape
// that fits.
void ThalorinApp::checkStillSize(int width, int height) const {
    const Vec2i largest = maxStillSize();
    if (width < 1 || height < 1 || width > largest.x || height > largest.y) {
        throw StillExc("a still of " + sizeText(width, height) +
                       " is outside what this driver renders: 1x1 to " +
                       sizeText(largest.x, largest.y));
    }
    const uint64_t perPixel = thalorin::stillBytesPerPixel(windowSamples(), ambientFormat.samples);
    // Each side is widened to 64 bits before multiplying, so a large width times height cannot
    // overflow int.
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * perPixel;
    const uint64_t allowed = thalorin::stillMemoryAllowance();
    if (needed > allowed) {
        const Vec2i fits = thalorin::largestStillWithin(width, height, perPixel, allowed);
        throw StillExc("a still of " + sizeText(width, height) + " needs about " +
                       gigabytes(needed) + " of memory, more than the " + gigabytes(allowed) +
                       " it may take here; the largest of its shape that fits is " +
                       sizeText(fits.x, fits.y));
    }
}

// Reads the sample count of whatever framebuffer is bound when called; renderStill calls it before
// binding its own target, so it gets the window's.
int ThalorinApp::windowSamples() {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

StillImage ThalorinApp::renderStill(int width, int height) {
    checkStillSize(width, height);

    // The window's multisampling, so that the still looks as the window does.
    const int windowSamples = ThalorinApp::windowSamples();
    Fbo::Format format;
    format.samples = windowSamples;
    format.depthBufferAsTexture = false;
    Fbo output;
    // A failure to create the target is rethrown as StillExc carrying the driver's message.
    try {
        output = Fbo(width, height, format);
    } catch (const std::exception& e) {
        throw StillExc("the driver cannot make a " + sizeText(width, height) +
                       " target: " + e.what());
    }
    // Drains errors left over from earlier drawing or from creating the target, so the
    // out-of-memory check after the read sees only errors raised while drawing this still.
    while (glGetError() != GL_NO_ERROR) {
    }

    // Everything the still changes, put back however it ends.
    struct Restore {
        ThalorinApp& app;
        reef::CameraPersp camera;
        Fbo scene, normalDepth, occlusion, gradient;
        reef::gl::Texture gradientTexture;
        Area viewport;
        // Runs whether the still returns or throws, putting back the values captured when restore
        // was built.
        ~Restore() {
            Fbo::setScreenFramebuffer(0);
            Fbo::unbindFramebuffer();
            app.clearWindowSizeOverride();
            app.drawingStill = false;
            app.cameraControl.setCurrentCam(camera);
            app.sceneFbo = scene;
            app.normalDepthFbo = normalDepth;
            app.occlusionFbo = occlusion;
            app.gradientFbo = gradient;
            app.gradientTexture = gradientTexture;
            app.lastPrePassArea.reset();  // the still's pass drew over other bounds
            reef::gl::setViewport(viewport);
            reef::app::loadWindowMatrices(app.getWindowSize());
        }
    } restore{*this,           cameraControl.getCamera(),
              sceneFbo,        normalDepthFbo,
              occlusionFbo,    gradientFbo,
              gradientTexture, reef::gl::getViewport()};

    // The size override and the screen framebuffer are set before resize(), so the lens and
    // window-sized targets are rebuilt at the still's size and later drawing lands in output.
    overrideWindowSize(Vec2i(width, height));
    drawingStill = true;
    Fbo::setScreenFramebuffer(output.getId());
    output.bindFramebuffer();
    resize();  // the lens and the window-sized targets at the still's size
    reef::gl::setViewport(Area(0, 0, width, height));
    reef::app::loadWindowMatrices(Vec2i(width, height));
    // The gradient and, with subsurface shading, the occlusion pre-pass are rendered into the
    // rebuilt targets before draw() samples them.
    if (gradientFbo) {
        renderGradient();
    }
    if (settings.useSss) {
        renderAmbientOcclusion();
    }
    draw();

    output.getTexture();  // resolves the samples
    // The read framebuffer is saved and put back around the read; a multisampled target is read
    // from its resolve framebuffer, a single-sampled one directly.
    GLint previousRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &previousRead);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT,
                         output.getResolveId() != 0 ? output.getResolveId() : output.getId());
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    GLint previousAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    // Alignment 1 keeps rows packed at width*3 bytes; with 4, a width of 5 would pad each 15-byte
    // row to 16 and overrun bottomUp.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    StillImage still;
    still.width = width;
    still.height = height;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(previousRead));
    // Only out-of-memory fails the still; any other error is ignored.
    if (glGetError() == GL_OUT_OF_MEMORY) {
        throw StillExc("the driver ran out of memory for a " + sizeText(width, height) + " still");
    }
    still.rgb.resize(bottomUp.size());
    // GL returns the bottom row first; rows are copied in reverse so still.rgb starts at the top.
    // With height 3, source row 0 lands in row 2.
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y, rowBytes,
                    still.rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (height - 1 - y));
    }
    return still;
}
