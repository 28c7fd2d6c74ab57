/*
 * Renders the glowing model in stages, each a scoped PassState: the model into the scene target, a
 * horizontal blur into blurA and a vertical one into blurB, both composited over the current
 * framebuffer, and the model's depth written last.
 */
#include "render/BloomPass.h"

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "render/PassState.h"

namespace thalorin::render {

using reef::ColorA;
using reef::Rectf;
using reef::Vec2f;
using reef::Vec3f;
using reef::gl::Fbo;

void BloomPass::load(const AssetLoader& loadAsset) {
    blur_ = loadProgram(loadAsset, "blur");
}

bool BloomPass::glowsInto(const RenderTargets& targets) const {
    return blur_ && targets.scene && targets.blurA && targets.blurB;
}

// The scene image keeps a transparent background (premultiplied) so the
// backdrop and light markers stay visible, and the blur is added with a
// screen-like blend.
void BloomPass::draw(const RenderTargets& targets, const std::function<void()>& drawModel,
                     const std::function<void()>& drawModelDepth) const {
    // Returning here draws nothing at all, the model included.
    if (!glowsInto(targets)) {
        return;
    }
    const Fbo& sceneFbo = targets.scene;
    const Fbo& blurFboA = targets.blurA;
    const Fbo& blurFboB = targets.blurB;
    const int w = targets.width();
    const int h = targets.height();

    {
        PassState scene;
        scene.viewport(sceneFbo.getBounds()).framebuffer(sceneFbo);
        scene.clear(ColorA(0, 0, 0, 0), true);
        drawModel();
    }
    {
        PassState flat;
        // The blur and composite quads must neither be depth-tested against nor write over the
        // frame's depth.
        flat.disable(GL_CULL_FACE).disable(GL_DEPTH_TEST).depthWrite(false);
        {
            PassState blur;
            blur.program(blur_);
            blur_.uniform("tex0", 0);
            const auto blurInto = [&](const Fbo& target, const Fbo& source, const Vec2f& offset) {
                blur_.uniform("sampleOffset", offset);
                PassState stage;
                stage.viewport(target.getBounds())
                    .framebuffer(target)
                    .texture(0, source.getTexture(0))
                    .matrices();
                reef::gl::setWindowMatrices(target.getWidth(), target.getHeight(), false);
                stage.clear(ColorA(0, 0, 0, 0), true);
                reef::gl::drawRect(Rectf(0, 0, static_cast<float>(target.getWidth()),
                                         static_cast<float>(target.getHeight())));
            };
            // One texel per step (1/256 on a 256-wide target): horizontal into blurA, then
            // vertical into blurB.
            blurInto(blurFboA, sceneFbo, Vec2f(1.0f / blurFboA.getWidth(), 0.0f));
            blurInto(blurFboB, blurFboA, Vec2f(0.0f, 1.0f / blurFboB.getHeight()));
        }

        // Framebuffer images have their first row at the bottom: flip them upright.
        PassState composite;
        composite.matrices();
        reef::gl::setWindowMatrices(w, h, true);
        // The translate by h and the y scale of -1 map each y to h - y.
        reef::gl::translate(Vec2f(0, static_cast<float>(h)));
        reef::gl::scale(Vec3f(1, -1, 1));
        glColor4f(1, 1, 1, 1);
        const Rectf frame(0, 0, static_cast<float>(w), static_cast<float>(h));
        // Premultiplied over: the scene's colour plus (1 - alpha) of what lies beneath, so its
        // transparent texels keep the backdrop.
        composite.blend(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        reef::gl::drawTexture(sceneFbo.getTexture(0), frame);
        // Result = blur + dest × (1 - blur) per channel, which stays within 1; e.g. blur 0.5 over
        // 0.6 gives 0.5 + 0.3 = 0.8.
        composite.blend(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        reef::gl::drawTexture(blurFboB.getTexture(0), frame);
    }

    // The model's depth alone, under the scene camera still in force.
    PassState depth;
    // Colour writes off, so the composited image stays while later draws hide behind the model's
    // depth.
    depth.enable(GL_CULL_FACE).enable(GL_DEPTH_TEST).depthWrite(true).colorWrite(false);
    drawModelDepth();
}

}  // namespace thalorin::render
