#pragma once
// The model with subsurface shading (program "sss", SubsurfaceOptions): lit
// by all three lights, light scattered through its thin parts, darkened by
// the occlusion image of the pre-pass (unit 0) and coloured from the gradient
// strip (unit 1). Without its program, or with useSss off, the frame lights
// the model with ModelShadingPass instead.
//
// Draws under the scene camera and the state in force; leaves the program,
// the texture units and the height array as it found them.

#include "framework/gl/GlslProg.h"
#include "render/FrameInputs.h"
#include "render/ModelBuffers.h"
#include "render/ProgramLoader.h"
#include "render/RenderOptions.h"
#include "render/RenderTargets.h"

namespace thalorin::render {

class SubsurfacePass {
public:
    // Compiles the program; throws what loadProgram throws.
    void load(const AssetLoader& loadAsset);
    // Whether draw() shades the model with these options.
    bool shadesWith(const SubsurfaceOptions& options) const { return options.useSss && program_; }
    // The model's shown parts from `buffers`, with the frame's lights and eye.
    void draw(const SubsurfaceOptions& options, const FrameInputs& frame,
              const RenderTargets& targets, const ModelBuffers& buffers) const;

    // For tests and tools: left empty, the model is lit without it.
    reef::gl::GlslProg& program() { return program_; }

private:
    reef::gl::GlslProg program_;
};

}  // namespace thalorin::render
