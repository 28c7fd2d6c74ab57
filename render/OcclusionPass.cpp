// The ambient-occlusion pre-pass, in two stages into the targets' own images:
// the model's normals and depth (normal-depth target), then the occlusion
// kernel over them (occlusion target), which the subsurface shading reads.
// Inputs: the model's meshes, the camera, OcclusionOptions, the normal-depth
// and ssao programs and the first noise image. Each stage renders with
// culling, depth test and depth writes on, under matrices it pushes; both
// hand back the targets' output and viewport with all of that off again.

#include <epoxy/gl.h>

#include <algorithm>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "render/ClipPlanes.h"
#include "render/Renderer.h"
#include "render/ScreenBounds.h"

namespace thalorin {

using reef::Area;
using reef::ColorA;
using reef::Rectf;
using reef::gl::Fbo;
using reef::gl::GlslProg;

namespace {

void beginTargetStage(const Fbo& target) {
    reef::gl::setViewport(target.getBounds());
    glEnable(GL_CULL_FACE);
    reef::gl::setDepthTest(true);
    reef::gl::setDepthWrite(true);
    target.bindFramebuffer();
    reef::gl::pushMatrices();
}

void clearTargetStage() {
    reef::gl::clear(ColorA(0, 0, 0, 1), true);
    glColor4f(1, 1, 1, 1);
}

void endTargetStage(const RenderTargets& targets) {
    reef::gl::popMatrices();
    targets.bindOutput();
    reef::gl::setDepthWrite(false);
    reef::gl::setDepthTest(false);
    glDisable(GL_CULL_FACE);
    reef::gl::setViewport(targets.bounds());
}

Area unite(const Area& a, const Area& b) {
    if (a.getWidth() <= 0 || a.getHeight() <= 0) {
        return b;
    }
    if (b.getWidth() <= 0 || b.getHeight() <= 0) {
        return a;
    }
    return Area(std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2),
                std::max(a.y2, b.y2));
}

// Limits drawing, clears and resolves to `area` while it lives; an empty
// area lets nothing through.
class ScissorScope {
public:
    explicit ScissorScope(const Area& area) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x1, area.y1, std::max(area.getWidth(), 0), std::max(area.getHeight(), 0));
    }
    ~ScissorScope() { glDisable(GL_SCISSOR_TEST); }
    ScissorScope(const ScissorScope&) = delete;
    ScissorScope& operator=(const ScissorScope&) = delete;
};

// The same area in an image of `height` rows stored upside down.
Area upsideDown(const Area& area, int height) {
    return Area(area.x1, height - area.y2, area.x2, height - area.y1);
}

}  // namespace

// Both stages work only where the model can be now or was last time: outside
// that the targets already hold their clear colours, the normal-depth
// image "no surface" and the occlusion image white, which is what the kernel
// writes where there is no surface.
void Renderer::renderAmbientOcclusion(const FrameInputs& frame, RenderTargets& targets) {
    const int w = targets.width();
    const int h = targets.height();
    const Fbo& normalDepthFbo = targets.normalDepth;
    const Fbo& occlusionFbo = targets.occlusion;
    const Area now = modelPrePassArea(frame, targets);
    const Area touched =
        targets.lastPrePassArea ? unite(now, *targets.lastPrePassArea) : Area(0, 0, w, h);
    targets.lastPrePassArea = now;
    const int targetHeight = occlusionFbo ? occlusionFbo.getHeight() : h;

    const GlslProg& normalDepthProg = programs_.normalDepth;
    const GlslProg& ssaoProg = programs_.ssao;
    const AnemoneModel& model = frame.model;
    if (normalDepthProg && normalDepthFbo) {
        beginTargetStage(normalDepthFbo);
        reef::gl::setCameraMatrices(frame.camera);
        const ScissorScope scissor(touched);
        clearTargetStage();
        normalDepthProg.bind();
        normalDepthProg.uniform("farPlane", frame.camera.getFarClip());
        drawModelMeshes(model, false);
        GlslProg::unbind();
        endTargetStage(targets);
    }

    if (ssaoProg && occlusionFbo && normalDepthFbo) {
        beginTargetStage(occlusionFbo);
        reef::gl::setWindowMatrices(occlusionFbo.getWidth(), occlusionFbo.getHeight(), true);
        {
            const ScissorScope scissor(upsideDown(touched, targetHeight));
            reef::gl::clear(ColorA(1, 1, 1, 1), true);
            glColor4f(1, 1, 1, 1);
        }
        if (now.getWidth() > 0 && now.getHeight() > 0) {
            const reef::gl::Texture normalDepth = normalDepthFbo.getTexture(0);
            const ScissorScope scissor(upsideDown(now, targetHeight));
            ssaoProg.bind();
            normalDepth.bind(0);
            const bool haveNoise = !noiseTextures_.empty();
            if (haveNoise) {
                noiseTextures_.front().bind(1);
            }
            ssaoProg.uniform("normalMap", 0);
            ssaoProg.uniform("rnm", 1);
            const OcclusionOptions& o = options_.occlusion;
            ssaoProg.uniform("finalStrength", o.darkness);
            ssaoProg.uniform("totStrength", o.totStrength);
            ssaoProg.uniform("strength", o.strength);
            ssaoProg.uniform("offset", o.offset);
            ssaoProg.uniform("falloff", o.falloff);
            ssaoProg.uniform("rad", o.rad);
            reef::gl::drawRect(Rectf(0, 0, static_cast<float>(w), static_cast<float>(h)));
            GlslProg::unbind();
            normalDepth.unbind(0);
            if (haveNoise) {
                noiseTextures_.front().unbind(1);
            }
        }
        {
            const ScissorScope scissor(upsideDown(touched, targetHeight));
            occlusionFbo.getTexture(0);
        }
        endTargetStage(targets);
    }
}

Area Renderer::modelPrePassArea(const FrameInputs& frame, const RenderTargets& targets) const {
    const Fbo& normalDepthFbo = targets.normalDepth;
    const Fbo& occlusionFbo = targets.occlusion;
    const int w = normalDepthFbo.getWidth();
    const int h = normalDepthFbo.getHeight();
    if (!occlusionFbo || occlusionFbo.getWidth() != w || occlusionFbo.getHeight() != h) {
        return Area(0, 0, w, h);
    }
    return projectedBounds(shownModelBox(frame.model), frame.camera, w, h);
}

}  // namespace thalorin
