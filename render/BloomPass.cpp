// The model's glow (BloomOptions::viewBloom), in place of drawing the model
// straight into the frame. Without the blur program or its targets the model
// is drawn as without bloom.

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "render/Renderer.h"

namespace thalorin {

using reef::Area;
using reef::ColorA;
using reef::Rectf;
using reef::Vec2f;
using reef::Vec3f;
using reef::gl::Fbo;
using reef::gl::GlslProg;

// The model goes into the scene target through the scene camera; a one-texel separable
// blur runs at 64 x 64 with culling and depth test off; the scene and its blur
// are composited over the whole frame under window matrices. The scene image
// keeps a transparent background (premultiplied) so the backdrop and light
// markers stay visible, and the blur is added with a screen-like blend. The
// model's depth is then written to the output so the floor, ball and capsules
// drawn afterwards are hidden behind it as usual.
void Renderer::drawBloom(const FrameInputs& frame, const RenderTargets& targets) {
    const Fbo& sceneFbo = targets.scene;
    const Fbo& blurFboA = targets.blurA;
    const Fbo& blurFboB = targets.blurB;
    const GlslProg& blurProg = programs_.blur;
    if (!blurProg || !sceneFbo || !blurFboA || !blurFboB) {
        drawModel(frame, targets);  // no bloom without its program and targets
        return;
    }
    const int w = targets.width();
    const int h = targets.height();
    const Area saved = reef::gl::getViewport();

    reef::gl::setViewport(sceneFbo.getBounds());
    sceneFbo.bindFramebuffer();
    reef::gl::clear(ColorA(0, 0, 0, 0), true);
    drawModel(frame, targets);
    targets.bindOutput();

    glDisable(GL_CULL_FACE);
    reef::gl::setDepthTest(false);
    reef::gl::setDepthWrite(false);
    blurProg.bind();
    blurProg.uniform("tex0", 0);
    const auto blurPass = [&](const Fbo& target, const Fbo& source, const Vec2f& offset) {
        blurProg.uniform("sampleOffset", offset);
        reef::gl::setViewport(target.getBounds());
        target.bindFramebuffer();
        source.bindTexture(0, 0);
        reef::gl::pushMatrices();
        reef::gl::setWindowMatrices(target.getWidth(), target.getHeight(), false);
        reef::gl::clear(ColorA(0, 0, 0, 0), true);
        reef::gl::drawRect(Rectf(0, 0, static_cast<float>(target.getWidth()),
                                 static_cast<float>(target.getHeight())));
        reef::gl::popMatrices();
        source.unbindTexture();
        targets.bindOutput();
    };
    blurPass(blurFboA, sceneFbo, Vec2f(1.0f / blurFboA.getWidth(), 0.0f));
    blurPass(blurFboB, blurFboA, Vec2f(0.0f, 1.0f / blurFboB.getHeight()));
    GlslProg::unbind();
    reef::gl::setViewport(saved);

    // Framebuffer images have their first row at the bottom: flip them upright.
    reef::gl::pushMatrices();
    reef::gl::setWindowMatrices(w, h, true);
    reef::gl::translate(Vec2f(0, static_cast<float>(h)));
    reef::gl::scale(Vec3f(1, -1, 1));
    glColor4f(1, 1, 1, 1);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    reef::gl::drawTexture(sceneFbo.getTexture(0),
                          Rectf(0, 0, static_cast<float>(w), static_cast<float>(h)));
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    reef::gl::drawTexture(blurFboB.getTexture(0),
                          Rectf(0, 0, static_cast<float>(w), static_cast<float>(h)));
    glDisable(GL_BLEND);
    reef::gl::popMatrices();

    // Depth of the model only, under the scene camera still in force.
    glEnable(GL_CULL_FACE);
    reef::gl::setDepthTest(true);
    reef::gl::setDepthWrite(true);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawModelMeshes(frame.model, false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

}  // namespace thalorin
