#include "render/RenderTargets.h"

#include <epoxy/gl.h>

namespace thalorin {

using reef::gl::Fbo;

RenderTargets::RenderTargets(int width, int height, Fbo output)
    : width_(width), height_(height), output_(std::move(output)) {
    scene = Fbo(width, height);
    blurA = Fbo(kBlurSize, kBlurSize);
    blurB = Fbo(kBlurSize, kBlurSize);
    Fbo::Format ambient;
    ambient.colorInternalFormat = GL_RGBA16F;
    ambient.samples = kAmbientSamples;
    // The occlusion kernel compares the depths of scattered points: it reads
    // the nearest sample's surface, not a blend of two surfaces that may lie
    // far apart. Nearest texels are also much cheaper for a software
    // rasteriser. Read at texel centres, as the debug view does, both filters
    // give the same image.
    Fbo::Format normalDepthFormat = ambient;
    normalDepthFormat.minFilter = GL_NEAREST;
    normalDepthFormat.magFilter = GL_NEAREST;
    normalDepth = Fbo(width, height, normalDepthFormat);
    occlusion = Fbo(width, height, ambient);
    gradient = Fbo(width, 1);
}

void RenderTargets::bindOutput() const {
    if (output_) {
        output_.bindFramebuffer();
    } else {
        Fbo::unbindFramebuffer();
    }
}

}  // namespace thalorin
