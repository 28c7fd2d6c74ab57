/*
 * Renders the occlusion pre-pass in two scoped stages: normals and depth into targets.normalDepth,
 * then the kernel into targets.occlusion, reading that first image on unit 0. Each call finds the
 * screen area the model covers now and unites it with the area stored by the previous call. Clears
 * are limited to that union and drawing to the current area, so pixels the model has left go back
 * to their clear colours. Every GL switch is made through PassState scopes, which undo it when
 * their block ends.
 */
#include "render/OcclusionPass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "render/ClipPlanes.h"
#include "render/PassState.h"
#include "render/ScreenBounds.h"

namespace thalorin::render {

using reef::Area;
using reef::ColorA;
using reef::Rectf;
using reef::gl::Fbo;

namespace {

// A stage's state: its target with its viewport, culling, depth test and
// depth writes on, the matrices pushed.
void enterStage(PassState& state, const Fbo& target) {
    state.viewport(target.getBounds())
        .enable(GL_CULL_FACE)
        .enable(GL_DEPTH_TEST)
        .depthWrite(true)
        .framebuffer(target)
        .matrices();
}

// An empty side (zero or negative width or height) yields the other unchanged, so a frame without
// the model does not stretch the union to the origin; e.g. (0,0,0,0) with (10,20,30,40) gives
// (10,20,30,40).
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

// The same area in an image of `height` rows stored upside down.
Area upsideDown(const Area& area, int height) {
    // Rows are mirrored about the middle: with height 100, rows 10..30 become 70..90.
    return Area(area.x1, height - area.y2, area.x2, height - area.y1);
}

}  // namespace

void OcclusionPass::load(const AssetLoader& loadAsset) {
    normalDepth_ = loadProgram(loadAsset, "normaldepth");
    occlusion_ = loadProgram(loadAsset, "ssao");
}

// Outside the area the model can be in now or was in last time, the targets
// already hold their clear colours: the normal-depth image "no surface" and
// the occlusion image white, which is what the kernel writes where there is
// no surface.
void OcclusionPass::render(const OcclusionOptions& options, const FrameInputs& frame,
                           RenderTargets& targets, const ModelBuffers& buffers,
                           const reef::gl::Texture& rotationNoise) const {
    const int w = targets.width();
    const int h = targets.height();
    const Fbo& normalDepthFbo = targets.normalDepth;
    const Fbo& occlusionFbo = targets.occlusion;
    const Area now = modelArea(frame, targets, buffers.view());
    // With no stored area (the first call) the whole target counts as touched; otherwise the union
    // covers pixels drawn last time and now, e.g. last (0,0,50,50) and now (40,40,100,100) give
    // (0,0,100,100).
    const Area touched =
        targets.lastPrePassArea ? unite(now, *targets.lastPrePassArea) : Area(0, 0, w, h);
    // Stored only after `touched` is formed, so the next call unites with this call's area.
    targets.lastPrePassArea = now;
    const int targetHeight = occlusionFbo ? occlusionFbo.getHeight() : h;

    if (normalDepth_ && normalDepthFbo) {
        PassState state;
        enterStage(state, normalDepthFbo);
        reef::gl::setCameraMatrices(frame.camera);
        state.scissor(touched);
        state.clear(ColorA(0, 0, 0, 1), true);
        // Set after the clear, so the program draws with a white current colour, which stays set
        // after the pass.
        glColor4f(1, 1, 1, 1);
        state.program(normalDepth_);
        normalDepth_.uniform("farPlane", frame.camera.getFarClip());
        buffers.drawShown();
    }

    if (occlusion_ && occlusionFbo && normalDepthFbo) {
        PassState state;
        enterStage(state, occlusionFbo);
        reef::gl::setWindowMatrices(occlusionFbo.getWidth(), occlusionFbo.getHeight(), true);
        {
            // An inner scope, so this clear's scissor is undone before the kernel sets its own,
            // narrower one.
            PassState cleared;
            cleared.scissor(upsideDown(touched, targetHeight));
            cleared.clear(ColorA(1, 1, 1, 1), true);
            glColor4f(1, 1, 1, 1);
        }
        // With the model off screen the white clear is the whole result, and the kernel is
        // skipped.
        if (now.getWidth() > 0 && now.getHeight() > 0) {
            const reef::gl::Texture normalDepth = normalDepthFbo.getTexture(0);
            PassState kernel;
            kernel.scissor(upsideDown(now, targetHeight)).program(occlusion_).texture(0, normalDepth);
            if (rotationNoise) {
                kernel.texture(1, rotationNoise);
            }
            setKernelUniforms(occlusion_, options);
            // The rectangle spans the full target in pixels; the scissor keeps the kernel to the
            // model's current area.
            reef::gl::drawRect(Rectf(0, 0, static_cast<float>(w), static_cast<float>(h)));
        }
        {
            PassState resolved;
            resolved.scissor(upsideDown(touched, targetHeight));
            // The call's result is dropped and only its effect counts: under this scissor,
            // whatever it resolves is kept to the touched area, as PassState::scissor states.
            occlusionFbo.getTexture(0);
        }
    }
}

Area OcclusionPass::modelArea(const FrameInputs& frame, const RenderTargets& targets,
                              const ModelViewOptions& view) {
    const Fbo& normalDepthFbo = targets.normalDepth;
    const Fbo& occlusionFbo = targets.occlusion;
    const int w = normalDepthFbo.getWidth();
    const int h = normalDepthFbo.getHeight();
    // Projected bounds are in normal-depth pixels and serve the occlusion target only when both
    // are the same size; otherwise the whole target is used.
    if (!occlusionFbo || occlusionFbo.getWidth() != w || occlusionFbo.getHeight() != h) {
        return Area(0, 0, w, h);
    }
    return projectedBounds(shownModelBox(frame.model, view), frame.camera, w, h);
}

void OcclusionPass::setKernelUniforms(const reef::gl::GlslProg& program,
                                      const OcclusionOptions& options) {
    // Sampler units 0 and 1 match the units that render binds the normal-depth image and the
    // rotation noise to.
    program.uniform("normalMap", 0);
    program.uniform("rnm", 1);
    program.uniform("finalStrength", options.darkness);
    program.uniform("totalStrength", options.totalStrength);
    program.uniform("strength", options.strength);
    program.uniform("offset", options.offset);
    program.uniform("falloff", options.falloff);
    program.uniform("sampleRadius", options.sampleRadius);
}

}  // namespace thalorin::render
