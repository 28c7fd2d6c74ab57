/*
 * Draws the thumbnail grid in immediate-mode GL and turns still images into textures. draw binds
 * the target, sets window matrices, clears, then paints cells in list order, so a later cell
 * covers an earlier one where they overlap. Each cell gets its texture or a dark fill, then the
 * pending dots, then its frame. draw reads the current colour at the start and sets it back at the
 * end. thumbnailTexture reads the texture binding and unpack alignment before uploading and puts
 * both back afterwards.
 */
#include "render/ThumbnailGridPass.h"

#include <epoxy/gl.h>

#include <cmath>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "render/PassState.h"

namespace thalorin::render {

using reef::Rectf;

namespace {

void fill(const Rectf& rect, float r, float g, float b, float a = 1.0f) {
    glColor4f(r, g, b, a);
    reef::gl::drawRect(rect);
}

// A frame of `width` pixels just inside `rect`.
void frame(const Rectf& rect, float width, float r, float g, float b, float a) {
    // The top and bottom bars span the full width, and the side bars stop `width` short of them,
    // so no corner is painted twice under blending. For example, a rect with y from 0 to 100 at
    // width 2 gives side bars covering y 2 to 98.
    fill(Rectf(rect.x1, rect.y1, rect.x2, rect.y1 + width), r, g, b, a);
    fill(Rectf(rect.x1, rect.y2 - width, rect.x2, rect.y2), r, g, b, a);
    fill(Rectf(rect.x1, rect.y1 + width, rect.x1 + width, rect.y2 - width), r, g, b, a);
    fill(Rectf(rect.x2 - width, rect.y1 + width, rect.x2, rect.y2 - width), r, g, b, a);
}

// Three dots in the middle of the cell: its thumbnail is on its way.
void pendingDots(const Rectf& rect) {
    // Flooring the centre keeps the 4-pixel dots on whole pixels; the three dots sit at cx - 10,
    // cx and cx + 10.
    const float cx = std::floor((rect.x1 + rect.x2) / 2);
    const float cy = std::floor((rect.y1 + rect.y2) / 2);
    for (int i = -1; i <= 1; ++i) {
        const float x = cx + float(i) * 10.0f;
        fill(Rectf(x - 2, cy - 2, x + 2, cy + 2), 0.75f, 0.78f, 0.82f);
    }
}

}  // namespace

void ThumbnailGridPass::draw(const std::vector<Cell>& cells, const RenderTargets& targets) const {
    targets.bindOutput();
    reef::gl::setViewport(targets.bounds());
    reef::gl::loadWindowMatrices(reef::Vec2i(targets.width(), targets.height()));
    GLfloat foundColor[4] = {1, 1, 1, 1};
    // The fills and texture draws below change the current colour, so the colour found here is
    // kept for restoring at the end.
    glGetFloatv(GL_CURRENT_COLOR, foundColor);

    PassState state;
    state.clear(reef::ColorA(0.07f, 0.08f, 0.1f, 1.0f), true);
    // With no program bound, the glColor calls decide what colour the fills get.
    glUseProgram(0);
    state.disable(GL_LIGHTING)
        .disable(GL_DEPTH_TEST)
        .disable(GL_CULL_FACE)
        .disable(GL_TEXTURE_2D)
        .blend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Cell& cell : cells) {
        // A null pointer and an empty texture both fall back to the dark fill.
        if (cell.texture && *cell.texture) {
            // White leaves the texture's colours unchanged under the default modulation.
            glColor4f(1, 1, 1, 1);
            reef::gl::drawTexture(*cell.texture, cell.bounds);
        } else {
            fill(cell.bounds, 0.12f, 0.13f, 0.16f);
        }
        if (cell.pending) {
            pendingDots(cell.bounds);
        }
        // The chosen frame is 2 pixels wide and opaque, while the others are 1 pixel wide at 0.35
        // alpha, blended over the thumbnail.
        if (cell.chosen) {
            frame(cell.bounds, 2, 1.0f, 0.78f, 0.35f, 1.0f);
        } else {
            frame(cell.bounds, 1, 0.8f, 0.85f, 0.9f, 0.35f);
        }
    }
    glColor4fv(foundColor);
}

reef::gl::Texture ThumbnailGridPass::thumbnailTexture(const StillImage& image) {
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Creation leaves the texture bound and the unpack alignment at 1; the
    // rows come top first, and the first row is drawn at the cell's top.
    reef::gl::Texture texture(image.width, image.height);
    // Any channel count other than 4 is uploaded as RGB, with 8-bit components taken from the
    // start of `pixels`.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height,
                    image.channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return texture;
}

}  // namespace thalorin::render
