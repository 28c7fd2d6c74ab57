#include "tests/support/ReferencePrePass.h"

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "tests/support/ThalorinAppProbe.h"

namespace {

using reef::ColorA;
using reef::gl::Fbo;

// As the program's stages: culling, depth test and depth writes on, matrices
// pushed; all of that off again afterwards, the window's viewport back.
void beginStage(const Fbo& target) {
    reef::gl::setViewport(target.getBounds());
    glEnable(GL_CULL_FACE);
    reef::gl::setDepthTest(true);
    reef::gl::setDepthWrite(true);
    target.bindFramebuffer();
    reef::gl::pushMatrices();
}

void endStage(int windowWidth, int windowHeight) {
    reef::gl::popMatrices();
    Fbo::unbindFramebuffer();
    reef::gl::setDepthWrite(false);
    reef::gl::setDepthTest(false);
    glDisable(GL_CULL_FACE);
    reef::gl::setViewport(reef::Area(0, 0, windowWidth, windowHeight));
}

}  // namespace

void renderPrePassOverEverything(ThalorinAppProbe& probe, bool everySample) {
    const reef::Vec2i window = probe.windowSize();
    const thalorin::AnemoneModel& model = probe.model();
    const Fbo& normalDepthFbo = probe.normalDepthFbo();
    const Fbo& occlusionFbo = probe.occlusionFbo();

    beginStage(normalDepthFbo);
    reef::gl::setCameraMatrices(probe.camera());
    reef::gl::clear(ColorA(0, 0, 0, 1), true);
    glColor4f(1, 1, 1, 1);
    if (!everySample) {
        glDisable(GL_MULTISAMPLE);
    }
    reef::gl::GlslProg& normalDepthProg = probe.normalDepthProg();
    normalDepthProg.bind();
    normalDepthProg.uniform("farPlane", probe.farPlane());
    if (model.viewModel) {
        reef::gl::drawMesh(model.getBodyMesh());
    }
    if (model.viewHair) {
        reef::gl::drawMesh(model.getTentacleMesh());
    }
    reef::gl::GlslProg::unbind();
    glEnable(GL_MULTISAMPLE);
    normalDepthFbo.getTexture(0);
    endStage(window.x, window.y);

    beginStage(occlusionFbo);
    reef::gl::setWindowMatrices(occlusionFbo.getWidth(), occlusionFbo.getHeight(), true);
    reef::gl::clear(ColorA(1, 1, 1, 1), true);
    glColor4f(1, 1, 1, 1);
    const reef::gl::Texture normalDepth = normalDepthFbo.getTexture(0);
    const thalorin::SceneSettings& settings = probe.settings();
    reef::gl::GlslProg& ssaoProg = probe.ssaoProg();
    ssaoProg.bind();
    normalDepth.bind(0);
    const bool haveNoise = !probe.noiseTextures().empty();
    if (haveNoise) {
        probe.noiseTextures().front().bind(1);
    }
    ssaoProg.uniform("normalMap", 0);
    ssaoProg.uniform("rnm", 1);
    ssaoProg.uniform("finalStrength", settings.ssaoDarkness);
    ssaoProg.uniform("totStrength", settings.ssaoTotStrength);
    ssaoProg.uniform("strength", settings.ssaoStrength);
    ssaoProg.uniform("offset", settings.ssaoOffset);
    ssaoProg.uniform("falloff", settings.ssaoFalloff);
    ssaoProg.uniform("rad", settings.ssaoRad);
    reef::gl::drawRect(
        reef::Rectf(0, 0, static_cast<float>(window.x), static_cast<float>(window.y)));
    reef::gl::GlslProg::unbind();
    normalDepth.unbind(0);
    if (haveNoise) {
        probe.noiseTextures().front().unbind(1);
    }
    occlusionFbo.getTexture(0);
    endStage(window.x, window.y);

    probe.lastPrePassArea().reset();
}
