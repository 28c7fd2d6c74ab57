#pragma once
// The gradient strip: the look's colour stops drawn into targets.gradient,
// as wide as the targets and one row high, which the model's shaders look up
// by height; targets.gradientTexture then holds it. Fixed-function colour,
// no program and no options.
//
// Draws under the viewport and window matrices in force (the targets').
// Leaves the framebuffer binding and depth writes as it found them; the
// clear colour and the current colour are changed.

#include "model/AnemoneSettings.h"
#include "render/RenderTargets.h"

namespace thalorin::render {

class GradientPass {
public:
    // Nothing without a gradient target.
    void render(const model::GradientSettings& gradient, RenderTargets& targets) const;
};

}  // namespace thalorin::render
