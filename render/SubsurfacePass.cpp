// The model with subsurface shading (SubsurfaceOptions::useSss): the sss
// program lights it with all three lights, scatters light through its thin
// parts and darkens it by the occlusion image of the pre-pass (unit 0),
// coloured from the gradient strip (unit 1). Without the program, or with
// useSss off, the model is lit by render/ModelShadingPass.cpp instead. Drawn
// under the scene camera; the program, textures and the height array are
// unbound again afterwards.

#include <epoxy/gl.h>

#include "render/Renderer.h"

namespace thalorin {

using reef::Vec2f;
using reef::Vec3f;
using reef::gl::GlslProg;

void Renderer::drawModel(const FrameInputs& frame, const RenderTargets& targets) {
    const SubsurfaceOptions& o = options_.subsurface;
    const GlslProg& sssProg = programs_.sss;
    if (!(o.useSss && sssProg)) {
        drawModelLit(frame.model, targets);
        return;
    }
    sssProg.bind();
    sssProg.uniform("lightPosition", frame.lights.positions.data(), 3);
    sssProg.uniform("lightColor", frame.lights.colors.data(), 3);
    sssProg.uniform("cameraPosition", frame.camera.getEyePoint());
    sssProg.uniform("depthMap", 0);
    sssProg.uniform("colorTex", 1);
    sssProg.uniform("power", o.power);
    sssProg.uniform("scale", o.scale);
    sssProg.uniform("distortion", o.distortion);
    sssProg.uniform("ambient", o.ambient);
    sssProg.uniform("shininess", o.shininess);
    sssProg.uniform("viewport", Vec2f(static_cast<float>(targets.width()),
                                      static_cast<float>(targets.height())));
    sssProg.uniform("diffuse", Vec3f(o.diffuse.r, o.diffuse.g, o.diffuse.b));
    sssProg.uniform("kC", o.kC);
    sssProg.uniform("kL", o.kL);
    sssProg.uniform("kQ", o.kQ);
    sssProg.uniform("specScale", o.specScale);

    const bool heights = heightAttribLocation_ >= 0;
    if (heights) {
        glEnableVertexAttribArray(static_cast<GLuint>(heightAttribLocation_));
    }
    reef::gl::Texture occlusion;
    if (targets.occlusion) {
        occlusion = targets.occlusion.getTexture(0);
        occlusion.bind(0);
    }
    const reef::gl::Texture& gradientTexture = targets.gradientTexture;
    if (gradientTexture) {
        gradientTexture.bind(1);
    }
    drawModelMeshes(frame.model, heights);
    if (occlusion) {
        occlusion.unbind(0);
    }
    if (gradientTexture) {
        gradientTexture.unbind(1);
    }
    GlslProg::unbind();
    if (heights) {
        glDisableVertexAttribArray(static_cast<GLuint>(heightAttribLocation_));
    }
}

}  // namespace thalorin
