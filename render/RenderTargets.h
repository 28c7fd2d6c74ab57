#pragma once
// The targets one frame of a given size is drawn with, made together for
// that size and never resized: another size gets a set of its own. The
// window has one; a still draws through one made for it, so that the
// window's targets and the last area of its pre-pass stay as they were.

#include <optional>

#include "framework/gl/Fbo.h"
#include "framework/gl/Texture.h"
#include "framework/math/Area.h"

namespace thalorin::render {

class RenderTargets {
public:
    // Samples of the occlusion target (held to the driver's largest). It is
    // RGBA16F, as is the normal-depth target, which has one sample a pixel.
    static constexpr int kOcclusionSamples = 4;
    // The bloom's blur runs at this size whatever the frame's.
    static constexpr int kBlurSize = 64;

    // No targets: a frame of 0 x 0.
    RenderTargets() = default;
    // The targets of a width x height frame drawn into `output`, or into the
    // window's framebuffer when `output` is empty. Throws what reef::gl::Fbo
    // throws for a target the driver cannot make.
    RenderTargets(int width, int height, reef::gl::Fbo output = {});

    int width() const { return width_; }
    int height() const { return height_; }
    reef::Area bounds() const { return reef::Area(0, 0, width_, height_); }
    // Binds the framebuffer the frame goes to.
    void bindOutput() const;
    const reef::gl::Fbo& output() const { return output_; }

    // The model alone for the bloom, and its blur there and back.
    reef::gl::Fbo scene, blurA, blurB;
    // The ambient-occlusion pre-pass: normals and depth, then occlusion.
    reef::gl::Fbo normalDepth, occlusion;
    // The colour gradient as a width x 1 strip, and its colour texture once
    // GradientPass drew it (empty before: the model is shaded without).
    reef::gl::Fbo gradient;
    reef::gl::Texture gradientTexture;
    // Where the last pre-pass drew; none while the targets hold nothing of
    // it, when the next pass must clear all of them.
    std::optional<reef::Area> lastPrePassArea;

private:
    int width_ = 0;
    int height_ = 0;
    reef::gl::Fbo output_;
};

}  // namespace thalorin::render
