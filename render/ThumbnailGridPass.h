#pragma once
// A grid of thumbnails in place of the scene, in fixed-function colour
// without a program: the target cleared dark, then each cell its texture (or
// a dark fill while it has none), three dots while its thumbnail is on its
// way, and a thin frame just inside it, the chosen cell's wider and golden.
//
// Binds the target's output, viewport and window matrices as the frame does
// and leaves them so, for the panel and overlays drawn over it; leaves no
// program bound. Whatever else it switches is put back as found.

#include <vector>

#include "framework/gl/Texture.h"
#include "framework/math/Area.h"
#include "render/RenderTargets.h"
#include "render/StillImage.h"

namespace thalorin::render {

class ThumbnailGridPass {
public:
    struct Cell {
        reef::Rectf bounds;  // in the target's window coordinates
        // Null or empty: the cell is filled dark.
        const reef::gl::Texture* texture = nullptr;
        bool pending = false;  // its thumbnail is on its way
        bool chosen = false;
    };

    void draw(const std::vector<Cell>& cells, const RenderTargets& targets) const;

    // `image` as a texture whose first row is drawn at a cell's top. Leaves
    // the bound texture and the unpack alignment as found.
    static reef::gl::Texture thumbnailTexture(const StillImage& image);
};

}  // namespace thalorin::render
