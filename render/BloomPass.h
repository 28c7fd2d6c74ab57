#pragma once
// The model's glow (BloomOptions::viewBloom), in place of drawing the model
// straight into the frame: the model into targets.scene, a one-texel
// separable blur of it (program "blur") at RenderTargets::kBlurSize through
// targets.blurA and blurB, then the scene and its blur composited over the
// whole frame, and the model's depth written so that what the frame draws
// afterwards hides behind it as usual.
//
// Draws under the scene camera and the state in force; leaves the viewport,
// the framebuffer binding, the matrices, culling, depth, blending, the colour
// mask, the program and unit 0 as it found them; the clear colour and the
// current colour are changed.

#include <functional>

#include "framework/gl/GlslProg.h"
#include "render/ProgramLoader.h"
#include "render/RenderTargets.h"

namespace thalorin::render {

class BloomPass {
public:
    // Compiles the program; throws what loadProgram throws.
    void load(const AssetLoader& loadAsset);
    // Whether draw() can glow into `targets`: its program and their scene
    // and blur targets are there.
    bool glowsInto(const RenderTargets& targets) const;
    // `drawModel` shades the model under the state in force; `drawModelDepth`
    // draws its shape, for its depth alone.
    void draw(const RenderTargets& targets, const std::function<void()>& drawModel,
              const std::function<void()>& drawModelDepth) const;

    // For tests and tools: left empty, the model is drawn without its glow.
    reef::gl::GlslProg& program() { return blur_; }

private:
    reef::gl::GlslProg blur_;
};

}  // namespace thalorin::render
