#pragma once
// The pre-pass images over the whole frame, after everything else
// (DebugImageOptions): viewDepthTexture shows the occlusion image,
// viewNormalDepth the normal-depth image over it, in white whatever colour
// the scene left current. drawTexture puts a texture's first row at the top,
// so the occlusion image (stored upside down) shows upright and the
// normal-depth image upside down.
//
// Draws under the window matrices and the state in force (depth off);
// leaves the current colour changed.

#include "render/RenderOptions.h"
#include "render/RenderTargets.h"

namespace thalorin::render {

class DebugImagesPass {
public:
    void draw(const DebugImageOptions& options, const RenderTargets& targets) const;
};

}  // namespace thalorin::render
