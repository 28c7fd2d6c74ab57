/*
 * Stretches each requested pre-pass image over the full frame, skipping any whose target is
 * absent.
 */
#include "render/DebugImagesPass.h"

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"

namespace thalorin::render {

void DebugImagesPass::draw(const DebugImageOptions& options, const RenderTargets& targets) const {
    const reef::Rectf frame(0, 0, static_cast<float>(targets.width()),
                            static_cast<float>(targets.height()));
    if (options.viewDepthTexture && targets.occlusion) {
        glColor4f(1, 1, 1, 1);
        reef::gl::drawTexture(targets.occlusion.getTexture(0), frame);
    }
    // Drawn second, so with both options on it lies over the occlusion image.
    if (options.viewNormalDepth && targets.normalDepth) {
        glColor4f(1, 1, 1, 1);
        reef::gl::drawTexture(targets.normalDepth.getTexture(0), frame);
    }
}

}  // namespace thalorin::render
