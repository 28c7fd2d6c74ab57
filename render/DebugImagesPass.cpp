// The pre-pass images over the whole frame, after everything else:
// DebugImageOptions::viewDepthTexture shows the occlusion image,
// viewNormalDepth the normal-depth image over it. Drawn in white under the
// window matrices with depth off; drawTexture puts a texture's first row at
// the top, so the occlusion image (stored upside down) shows upright and the
// normal-depth image upside down.

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"
#include "render/Renderer.h"

namespace thalorin {

void Renderer::drawDebugImages(const RenderTargets& targets) {
    const reef::Rectf frame(0, 0, static_cast<float>(targets.width()),
                            static_cast<float>(targets.height()));
    if (options_.debugImages.viewDepthTexture && targets.occlusion) {
        glColor4f(1, 1, 1, 1);
        reef::gl::drawTexture(targets.occlusion.getTexture(0), frame);
    }
    if (options_.debugImages.viewNormalDepth && targets.normalDepth) {
        // In white, whatever colour the scene left current.
        glColor4f(1, 1, 1, 1);
        reef::gl::drawTexture(targets.normalDepth.getTexture(0), frame);
    }
}

}  // namespace thalorin
