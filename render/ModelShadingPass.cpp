// The model lit without subsurface shading (ModelShadingOptions): the
// bump-gradient program with the chosen normal map, or Phong without it. Both
// read the noise texture (unit 0), the gradient strip (unit 1) and the
// model material, and light 0 for Phong. Drawn under the scene camera; the
// program, textures and the height array are unbound again afterwards.

#include <epoxy/gl.h>

#include "render/Renderer.h"

namespace thalorin {

using reef::gl::GlslProg;

void Renderer::drawModelLit(const AnemoneModel& model, const RenderTargets& targets) {
    const reef::gl::Texture& gradientTexture = targets.gradientTexture;
    const ModelShadingOptions& o = options_.shading;
    const GlslProg& prog = o.bumpMapping ? programs_.bumpGrad : programs_.phong;
    const bool useHeights = prog && heightAttribLocation_ >= 0;
    if (prog) {
        prog.bind();
        prog.uniform("tex0", 0);
        prog.uniform("tex1", 1);
        if (o.bumpMapping) {
            prog.uniform("tex2", 2);
        }
        prog.uniform("texAlpha", o.textureAlpha);
        if (!o.bumpMapping) {
            prog.uniform("numLights", 3);
        }
    }

    if (noiseTexture_) {
        noiseTexture_.bind(0);
    }
    if (gradientTexture) {
        gradientTexture.bind(1);
    }
    if (o.bumpMapping && currentNormalMap_) {
        currentNormalMap_.bind(2);
    }
    modelMaterial_.apply();

    if (useHeights) {
        glEnableVertexAttribArray(static_cast<GLuint>(heightAttribLocation_));
    }
    drawModelMeshes(model, useHeights);

    if (o.bumpMapping && currentNormalMap_) {
        currentNormalMap_.unbind(2);
    }
    if (gradientTexture) {
        gradientTexture.unbind(1);
    }
    if (noiseTexture_) {
        noiseTexture_.unbind(0);
    }
    if (prog) {
        GlslProg::unbind();
        if (useHeights) {
            glDisableVertexAttribArray(static_cast<GLuint>(heightAttribLocation_));
        }
    }
}

}  // namespace thalorin
