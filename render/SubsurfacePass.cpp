/*
 * Loads the "sss" program once, then on each draw sends the options, the frame's lights and camera
 * eye, and the target size as uniforms. It binds the occlusion and gradient textures to units 0
 * and 1 and hands the height attribute location to the buffers' draw. Until load() has filled the
 * program, shadesWith() is false and draw returns before touching any GL state.
 */
#include "render/SubsurfacePass.h"

#include "render/PassState.h"

namespace thalorin::render {

using reef::Vec2f;
using reef::Vec3f;

void SubsurfacePass::load(const AssetLoader& loadAsset) {
    program_ = loadProgram(loadAsset, "sss");
}

void SubsurfacePass::draw(const SubsurfaceOptions& options, const FrameInputs& frame,
                          const RenderTargets& targets, const ModelBuffers& buffers) const {
    if (!shadesWith(options)) {
        return;
    }
    PassState state;
    state.program(program_);
    // Positions and colours go as arrays of three, read from the start of each container, one
    // entry per light.
    program_.uniform("lightPosition", frame.lights.positions.data(), 3);
    program_.uniform("lightColor", frame.lights.colors.data(), 3);
    program_.uniform("cameraPosition", frame.camera.getEyePoint());
    // The sampler units are fixed here and must match the units the textures are bound to below.
    program_.uniform("depthMap", 0);
    program_.uniform("colorTex", 1);
    program_.uniform("power", options.power);
    program_.uniform("scale", options.scale);
    program_.uniform("distortion", options.distortion);
    program_.uniform("ambient", options.ambient);
    program_.uniform("shininess", options.shininess);
    // The viewport size goes in as floats, converted from the target's integer width and height.
    program_.uniform("viewport", Vec2f(static_cast<float>(targets.width()),
                                       static_cast<float>(targets.height())));
    program_.uniform("diffuse", Vec3f(options.diffuse.r, options.diffuse.g, options.diffuse.b));
    program_.uniform("kC", options.kC);
    program_.uniform("kL", options.kL);
    program_.uniform("kQ", options.kQ);
    program_.uniform("specScale", options.specScale);

    // A negative location means the program has no in_height attribute, so no array is enabled;
    // drawShown still receives that negative value.
    const int heights = program_.getAttribLocation("in_height");
    if (heights >= 0) {
        state.vertexAttribArray(static_cast<GLuint>(heights));
    }
    // Without an occlusion target nothing is bound here, and unit 0 samples whatever it already
    // holds; the same holds for unit 1 without a gradient.
    if (targets.occlusion) {
        state.texture(0, targets.occlusion.getTexture(0));
    }
    if (targets.gradientTexture) {
        state.texture(1, targets.gradientTexture);
    }
    buffers.drawShown(heights);
}

}  // namespace thalorin::render
