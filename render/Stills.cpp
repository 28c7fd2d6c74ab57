// Stills: the frame drawn once more into an off-screen target of any size the
// driver allows, with the camera's pose and a lens of the still's aspect, and
// without the panel or overlays. A still draws through targets of its own:
// the window's targets, lens and last pre-pass area are not touched.
//
// A transparent still (StillOptions::transparentBackground) leaves the
// backdrop out and clears to transparent black, so "nothing drawn" is the
// backdrop alone: the floor, ball, light markers and model are opaque and
// write alpha 1. Multisampling then resolves alpha to each pixel's coverage
// with the colour premultiplied by it, and the bloom's glow, composited
// premultiplied, carries the alpha of its blur. The read-back divides the
// colour by alpha, as PNG keeps straight alpha. The pre-pass images over the
// frame (DebugImageOptions) keep their textures' alpha.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/gl/State.h"
#include "render/Renderer.h"
#include "render/StillBudget.h"

namespace thalorin::render {

using reef::Area;
using reef::Vec2i;
using reef::gl::Fbo;

namespace {

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string gigabytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

// Puts back the framebuffer binding, the viewport and the matrices a still
// changes, however it ends.
class GlBindingsKept {
public:
    GlBindingsKept() : viewport_(reef::gl::getViewport()) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer_);
        glGetFloatv(GL_PROJECTION_MATRIX, projection_);
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView_);
    }
    ~GlBindingsKept() {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(framebuffer_));
        reef::gl::setViewport(viewport_);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(projection_);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(modelView_);
    }
    GlBindingsKept(const GlBindingsKept&) = delete;
    GlBindingsKept& operator=(const GlBindingsKept&) = delete;

private:
    GLint framebuffer_ = 0;
    Area viewport_;
    GLfloat projection_[16] = {};
    GLfloat modelView_[16] = {};
};

// The samples of the framebuffer bound: the window's, so that a still looks
// as the window does.
int boundSamples() {
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    return samples;
}

// RGBA premultiplied by alpha to straight alpha, rounded; colour without
// coverage is dropped.
void unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            const unsigned v = alpha == 0 ? 0u : (rgba[i + c] * 255u + alpha / 2) / alpha;
            rgba[i + c] = static_cast<uint8_t>(std::min(v, 255u));
        }
    }
}

}  // namespace

Vec2i Renderer::maxStillSize() {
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

void Renderer::checkStillSize(int width, int height, const StillOptions& still) const {
    const Vec2i largest = maxStillSize();
    if (width < 1 || height < 1 || width > largest.x || height > largest.y) {
        throw StillExc("a still of " + sizeText(width, height) +
                       " is outside what this driver renders: 1x1 to " +
                       sizeText(largest.x, largest.y));
    }
    const uint64_t perPixel = stillBytesPerPixel(boundSamples(), RenderTargets::kOcclusionSamples,
                                                 still.transparentBackground ? 4 : 3);
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * perPixel;
    const uint64_t allowed = stillMemoryAllowance();
    if (needed > allowed) {
        const Vec2i fits = largestStillWithin(width, height, perPixel, allowed);
        throw StillExc("a still of " + sizeText(width, height) + " needs about " +
                       gigabytes(needed) + " of memory, more than the " + gigabytes(allowed) +
                       " it may take here; the largest of its shape that fits is " +
                       sizeText(fits.x, fits.y));
    }
}

StillImage Renderer::renderStill(const FrameInputs& frame, int width, int height) {
    checkStillSize(width, height, frame.options.still);

    Fbo::Format format;
    format.samples = boundSamples();
    format.depthBufferAsTexture = false;
    Fbo output;
    try {
        output = Fbo(width, height, format);
    } catch (const std::exception& e) {
        throw StillExc("the driver cannot make a " + sizeText(width, height) +
                       " target: " + e.what());
    }
    while (glGetError() != GL_NO_ERROR) {
    }

    // The camera's lens at the still's aspect, as the window's follows its own.
    FrameInputs still = frame;
    still.transparentBackground = frame.options.still.transparentBackground;
    still.camera.setPerspective(frame.camera.getFov(),
                                static_cast<float>(width) / static_cast<float>(height),
                                frame.camera.getNearClip(), frame.camera.getFarClip());
    const GlBindingsKept kept;
    RenderTargets targets(width, height, output);
    prepare(still, targets);
    draw(still, targets);

    output.getTexture();  // resolves the samples
    StillImage image;
    image.width = width;
    image.height = height;
    image.channels = still.transparentBackground ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(image.channels);
    std::vector<uint8_t> bottomUp = reef::gl::readPixels(
        output.getResolveId() != 0 ? output.getResolveId() : output.getId(), width, height,
        image.channels);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        throw StillExc("the driver ran out of memory for a " + sizeText(width, height) + " still");
    }
    if (image.channels == 4) {
        unpremultiply(bottomUp);
    }
    image.pixels.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(
            bottomUp.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y, rowBytes,
            image.pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes) * (height - 1 - y));
    }
    return image;
}

}  // namespace thalorin::render
