/*
 * Loads two shading programs. Each draw picks one by the bump-mapping option and sets its sampler
 * and lighting uniforms. It then binds the noise, gradient and normal-map textures to units 0 to
 * 2, applies the material and draws the shown parts with the height attribute.
 */
#include "render/ModelShadingPass.h"

#include "render/PassState.h"

namespace thalorin::render {

void ModelShadingPass::load(const AssetLoader& loadAsset) {
    phong_ = loadProgram(loadAsset, "phong");
    bumpGradient_ = loadProgram(loadAsset, "bumpGrad");
}

void ModelShadingPass::draw(const ModelShadingOptions& options, const RenderTargets& targets,
                            const ModelBuffers& buffers, const reef::gl::Texture& noise,
                            const reef::gl::Texture& normalMap) const {
    const reef::gl::GlslProg& program = options.bumpMapping ? bumpGradient_ : phong_;
    PassState state;
    if (program) {
        state.program(program);
        // The sampler uniforms name the same units that the state.texture calls below bind.
        program.uniform("tex0", 0);
        program.uniform("tex1", 1);
        if (options.bumpMapping) {
            program.uniform("tex2", 2);
        }
        program.uniform("texAlpha", options.textureAlpha);
        if (!options.bumpMapping) {
            // Only the Phong program receives a light count.
            program.uniform("numLights", 3);
        }
    }
    if (noise) {
        state.texture(0, noise);
    }
    if (targets.gradientTexture) {
        state.texture(1, targets.gradientTexture);
    }
    if (options.bumpMapping && normalMap) {
        state.texture(2, normalMap);
    }
    material_.apply();

    // With no program, or a program without in_height, the location is -1, so drawShown skips the
    // height attribute and leaves the array unchanged.
    const int heights = program ? program.getAttribLocation("in_height") : -1;
    if (heights >= 0) {
        state.vertexAttribArray(static_cast<GLuint>(heights));
    }
    buffers.drawShown(heights);
}

}  // namespace thalorin::render
