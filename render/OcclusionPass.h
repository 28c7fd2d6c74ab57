#pragma once
// The ambient-occlusion pre-pass, in two stages into the targets' own images:
// the model's normals and depth (targets.normalDepth, program "normaldepth"),
// then the occlusion kernel over them (targets.occlusion, program "ssao",
// OcclusionOptions), which the subsurface shading reads. Both stages work
// only where the model can be now or was in the targets' last pre-pass.
//
// Each stage renders with culling, depth test and depth writes on, under
// matrices and a viewport of its own, and leaves all of that, the scissor,
// the framebuffer binding, the program and the texture units as it found
// them; the clear colour and the current colour are changed.

#include "framework/gl/GlslProg.h"
#include "framework/gl/Texture.h"
#include "framework/math/Area.h"
#include "render/FrameInputs.h"
#include "render/ModelBuffers.h"
#include "render/ProgramLoader.h"
#include "render/RenderOptions.h"
#include "render/RenderTargets.h"

namespace thalorin::render {

class OcclusionPass {
public:
    // Compiles both programs; throws what loadProgram throws.
    void load(const AssetLoader& loadAsset);

    // The model's shown parts from `buffers` through the frame's camera.
    // `rotationNoise` turns the kernel from pixel to pixel; empty, it is not
    // bound. A stage without its program or target is skipped.
    void render(const OcclusionOptions& options, const FrameInputs& frame, RenderTargets& targets,
                const ModelBuffers& buffers, const reef::gl::Texture& rotationNoise) const;

    // The pixels of the normal-depth target the model can cover (rows counted
    // from the bottom); the whole target when the pre-pass targets differ in size.
    static reef::Area modelArea(const FrameInputs& frame, const RenderTargets& targets,
                                const ModelViewOptions& view);
    // The occlusion kernel's uniforms from `options`, with the normal-depth
    // image on texture unit 0 and the rotation noise on unit 1; `program` is bound.
    static void setKernelUniforms(const reef::gl::GlslProg& program,
                                  const OcclusionOptions& options);

    // For tests and tools: a program left empty skips its stage.
    reef::gl::GlslProg& normalDepthProgram() { return normalDepth_; }
    reef::gl::GlslProg& occlusionProgram() { return occlusion_; }

private:
    reef::gl::GlslProg normalDepth_;
    reef::gl::GlslProg occlusion_;
};

}  // namespace thalorin::render
