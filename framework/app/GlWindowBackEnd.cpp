/*
 * Implements the OpenGL window back end. It picks a multisample count once per process by probing
 * hidden windows, creates a context for the native window in setup(), makes it current before
 * drawing and swaps buffers after, and sets the viewport and window matrices on resize.
 */
#include "framework/app/GlWindowBackEnd.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "framework/gl/State.h"

namespace reef::app {

namespace {

// The multisample search runs once per process; later contexts reuse its result.
bool multisampleSearched = false;
int multisampleLevelFound = 0;

// Opens a hidden 640 by 480 window with that sample count and a context on it, and any PlatformExc
// means the format is missing. Both are destroyed on return.
bool probeMultisampleFormat(int samples) {
    try {
        platform::WindowOptions options;
        options.size = {640, 480};
        options.hidden = true;
        options.samples = samples;
        platform::NativeWindow window(options);
        platform::GlContext context(window);
        return true;
    } catch (const platform::PlatformExc&) {
        return false;
    }
}

}  // namespace

GlWindowBackEnd::GlWindowBackEnd(int antiAliasing)
    : antiAliasing_(std::clamp(antiAliasing, 0, kMaxLevel)) {}

GlWindowBackEnd::~GlWindowBackEnd() = default;

int GlWindowBackEnd::findAntiAliasingLevel(int requested,
                                           const std::function<bool(int samples)>& formatExists) {
    // For a request of 5 it tries 16 samples, then 8, 6, 4 and 2.
    for (int level = std::min(requested, int(kMaxLevel)); level >= 1; --level) {
        if (formatExists(kSampleCounts[level])) {
            return level;
        }
    }
    return 0;
}

int GlWindowBackEnd::chooseSamples() {
    if (antiAliasing_ > 0 && !multisampleSearched) {
        // The search starts from the first back end's level, and a later back end asking for more
        // is capped at what that search found. For example, a search that found level 3, with 5
        // asked, gives level 3, which is 6 samples.
        multisampleLevelFound = findAntiAliasingLevel(antiAliasing_, probeMultisampleFormat);
        multisampleSearched = true;
    }
    if (antiAliasing_ > 0) {
        antiAliasing_ = std::min(antiAliasing_, multisampleLevelFound);
    }
    return kSampleCounts[antiAliasing_];
}

void GlWindowBackEnd::setup(platform::NativeWindow& window) {
    window_ = &window;
    context_ = std::make_unique<platform::GlContext>(window);
    context_->makeCurrent(window);
}

void GlWindowBackEnd::kill() {
    context_.reset();
    window_ = nullptr;
}

void GlWindowBackEnd::makeCurrent() {
    // Does nothing after kill() or before setup().
    if (context_) {
        context_->makeCurrent(*window_);
    }
}

void GlWindowBackEnd::startDraw() {
    makeCurrent();
}

void GlWindowBackEnd::finishDraw() {
    if (context_) {
        context_->swapBuffers(*window_);
    }
}

void GlWindowBackEnd::defaultResize(Vec2i clientSize) {
    glViewport(0, 0, clientSize.x, clientSize.y);
    gl::loadWindowMatrices(clientSize);
}

}  // namespace reef::app
