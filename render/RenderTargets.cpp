#include "render/RenderTargets.h"

#include <epoxy/gl.h>

namespace thalorin::render {

using reef::gl::Fbo;

RenderTargets::RenderTargets(int width, int height, Fbo output)
    : width_(width), height_(height), output_(std::move(output)) {
    scene = Fbo(width, height);
    blurA = Fbo(kBlurSize, kBlurSize);
    blurB = Fbo(kBlurSize, kBlurSize);
    Fbo::Format occlusionFormat;
    occlusionFormat.colorInternalFormat = GL_RGBA16F;
    occlusionFormat.samples = kOcclusionSamples;
    occlusion = Fbo(width, height, occlusionFormat);
    // One sample a pixel: each pixel holds the surface at its centre. A pixel
    // on an outline whose samples held two surfaces would resolve to a depth
    // and a normal that no surface has, and the occlusion kernel would draw a
    // dark line along every outline. A software rasteriser also draws it in
    // about half the time that four samples take.
    // The kernel compares the depths of scattered points, so it reads the
    // nearest texel, not a blend of two surfaces that may lie far apart; that
    // is much cheaper for a software rasteriser too. Read at texel centres,
    // as the debug view does, both filters give the same image.
    Fbo::Format normalDepthFormat;
    normalDepthFormat.colorInternalFormat = GL_RGBA16F;
    normalDepthFormat.minFilter = GL_NEAREST;
    normalDepthFormat.magFilter = GL_NEAREST;
    normalDepth = Fbo(width, height, normalDepthFormat);
    gradient = Fbo(width, 1);
}

void RenderTargets::bindOutput() const {
    if (output_) {
        output_.bindFramebuffer();
    } else {
        Fbo::unbindFramebuffer();
    }
}

}  // namespace thalorin::render
