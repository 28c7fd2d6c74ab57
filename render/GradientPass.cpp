/*
 * Draws the gradient's colour stops as quads that blend from one stop to the next into the
 * gradient target, then stores that target's texture on the targets for later passes to sample.
 */
#include "render/GradientPass.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "render/PassState.h"

namespace thalorin::render {

void GradientPass::render(const model::GradientSettings& gradient, RenderTargets& targets) const {
    if (!targets.gradient) {
        return;
    }
    const float w = static_cast<float>(targets.width());
    const float h = static_cast<float>(targets.height());
    {
        // The inner block limits the pass state to the drawing; the texture is taken after the
        // block ends.
        PassState state;
        state.framebuffer(targets.gradient);
        state.clear(reef::ColorA(0, 0, 0, 1), true);
        const auto& colors = gradient.colors;
        const auto& starts = gradient.starts;
        // Colours and starts are paired by index, and entries past the shorter list are ignored;
        // with fewer than two pairs only the black clear remains.
        const size_t n = std::min(colors.size(), starts.size());
        if (n >= 2) {
            glBegin(GL_QUADS);
            for (size_t i = 0; i + 1 < n; ++i) {
                const reef::Color& c0 = colors[i];
                const reef::Color& c1 = colors[i + 1];
                glColor3f(c0.r, c0.g, c0.b);
                // Each quad runs the full height from stop i to stop i+1; with starts 0 and 0.5
                // and a width of 200, it covers x 0 to 100 and blends from c0 to c1.
                glVertex2f(w * starts[i], 0);
                glVertex2f(w * starts[i], h);
                glColor3f(c1.r, c1.g, c1.b);
                glVertex2f(w * starts[i + 1], h);
                glVertex2f(w * starts[i + 1], 0);
            }
            glEnd();
        }
    }
    targets.gradientTexture = targets.gradient.getTexture();
}

}  // namespace thalorin::render
