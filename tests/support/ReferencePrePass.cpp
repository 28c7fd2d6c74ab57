/*
 * Draws the ambient-occlusion pre-pass over the whole of the window's normal-depth and occlusion
 * targets, using the renderer's own programs. The normal-depth stage draws the body and tentacle
 * meshes, as the look's view switches allow. Its texture then feeds the occlusion stage, which
 * draws one rectangle with the occlusion program, the normal-depth texture on unit 0 and, when
 * there is one, the first noise texture on unit 1. Each stage runs between beginStage and
 * endStage, which must pair up because matrices are pushed and popped and a framebuffer is bound
 * and unbound.
 */
#include "tests/support/ReferencePrePass.h"

#include <epoxy/gl.h>

#include "app/ThalorinApp.h"
#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "render/DrawMesh.h"
#include "render/OcclusionPass.h"

namespace {

using reef::ColorA;
using reef::gl::Fbo;

// As the program's stages: culling, depth test and depth writes on, matrices
// pushed; all of that off again afterwards, the window's viewport back.
void beginStage(const Fbo& target) {
    // The viewport is set to the target's own bounds, so the stage can reach every pixel of the
    // target rather than only the window's size.
    reef::gl::setViewport(target.getBounds());
    glEnable(GL_CULL_FACE);
    reef::gl::setDepthTest(true);
    reef::gl::setDepthWrite(true);
    target.bindFramebuffer();
    reef::gl::pushMatrices();
}

// Undoes beginStage in reverse order; the window size is passed in because the target's bounds say
// nothing about the window.
void endStage(int windowWidth, int windowHeight) {
    reef::gl::popMatrices();
    Fbo::unbindFramebuffer();
    reef::gl::setDepthWrite(false);
    reef::gl::setDepthTest(false);
    glDisable(GL_CULL_FACE);
    reef::gl::setViewport(reef::Area(0, 0, windowWidth, windowHeight));
}

}  // namespace

void renderPrePassOverEverything(thalorin::app::ThalorinApp& app, bool everySample) {
    const reef::Vec2i window = app.getWindowSize();
    const thalorin::model::AnemoneModel& model = app.model();
    thalorin::render::Renderer& renderer = app.renderer();
    thalorin::render::RenderTargets& targets = renderer.windowTargets();
    const Fbo& normalDepthFbo = targets.normalDepth;
    const Fbo& occlusionFbo = targets.occlusion;
    const reef::CameraPersp camera = app.cameraControl().camera();

    // Every sample: drawn into a four-sample stand-in, resolved into the target.
    Fbo drawnTo = normalDepthFbo;
    if (everySample) {
        Fbo::Format format = normalDepthFbo.getFormat();
        format.samples = 4;
        drawnTo = Fbo(normalDepthFbo.getWidth(), normalDepthFbo.getHeight(), format);
    }
    beginStage(drawnTo);
    reef::gl::setCameraMatrices(camera);
    // The normal-depth stage starts from opaque black; the occlusion stage below starts from
    // opaque white.
    reef::gl::clear(ColorA(0, 0, 0, 1), true);
    glColor4f(1, 1, 1, 1);
    reef::gl::GlslProg& normalDepthProg = renderer.occlusionPass().normalDepthProgram();
    normalDepthProg.bind();
    // farPlane comes from the same camera whose matrices were set above.
    normalDepthProg.uniform("farPlane", camera.getFarClip());
    const thalorin::render::ModelViewOptions& view = app.look().render.view;
    if (view.viewModel) {
        thalorin::render::drawMesh(model.bodyMesh());
    }
    if (view.viewTentacles) {
        thalorin::render::drawMesh(model.tentacleMesh());
    }
    reef::gl::GlslProg::unbind();
    // The blit copies the whole w by h area from the four-sample buffer into the single-sample
    // target, which resolves the samples; endStage's unbind then releases both bindings.
    if (everySample) {
        const int w = normalDepthFbo.getWidth();
        const int h = normalDepthFbo.getHeight();
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, drawnTo.getId());
        glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, normalDepthFbo.getId());
        glBlitFramebufferEXT(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    endStage(window.x, window.y);

    beginStage(occlusionFbo);
    // The occlusion stage draws in window coordinates over the occlusion target's size.
    reef::gl::setWindowMatrices(occlusionFbo.getWidth(), occlusionFbo.getHeight(), true);
    reef::gl::clear(ColorA(1, 1, 1, 1), true);
    glColor4f(1, 1, 1, 1);
    const reef::gl::Texture normalDepth = normalDepthFbo.getTexture(0);
    const thalorin::render::OcclusionOptions& settings = app.look().render.occlusion;
    reef::gl::GlslProg& ssaoProg = renderer.occlusionPass().occlusionProgram();
    ssaoProg.bind();
    normalDepth.bind(0);
    // Noise is optional: without noise textures, unit 1 is neither bound nor unbound.
    const bool haveNoise = !renderer.noiseTextures().empty();
    if (haveNoise) {
        renderer.noiseTextures().front().bind(1);
    }
    thalorin::render::OcclusionPass::setKernelUniforms(ssaoProg, settings);
    reef::gl::drawRect(
        reef::Rectf(0, 0, static_cast<float>(window.x), static_cast<float>(window.y)));
    reef::gl::GlslProg::unbind();
    normalDepth.unbind(0);
    if (haveNoise) {
        renderer.noiseTextures().front().unbind(1);
    }
    occlusionFbo.getTexture(0);
    endStage(window.x, window.y);

    targets.lastPrePassArea.reset();
}
