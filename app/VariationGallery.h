#pragma once
// The grid of variations: the current look in the centre of a 3 x 3 grid and
// eight variations of it (parameters/RandomLook.h) around, each a thumbnail of the
// real frame at rest, without the ball and the lights' markers. A thumbnail is drawn off-screen
// through the renderer at its cell's size, from a model and render settings of the gallery's own
// that hold the cell's values: the live model and the panel's values are never touched. At most one
// is drawn a frame, so the window keeps answering; the others show three dots until then. A click
// on a cell adopts its look (one undo step) and makes a new ring around it.
//
// The grid covers the scene right of the panel, which stays usable; while it
// is open, clicks and keys go to it, not to the camera or the ball.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/Camera.h"
#include "framework/app/Event.h"
#include "framework/gl/Texture.h"
#include "framework/math/Area.h"
#include "framework/math/Vector.h"
#include "framework/params/CallbackMenu.h"
#include "panel/ExploreEntries.h"
#include "panel/ParameterSet.h"
#include "parameters/LookModel.h"
#include "render/Renderer.h"
#include "render/ThumbnailGridPass.h"

namespace thalorin::app {

class VariationGallery {
public:
    static constexpr int kCells = 9;
    // Row by row from the top left: the centre is the fifth.
    static constexpr int kCentre = 4;
    // The simulated time the thumbnails show: the rest pose, as a still
    // without --time.
    static constexpr float kThumbnailTime = 0.0f;
    static constexpr int kThumbnailsPerFrame = 1;

    enum class Thumbnail { Pending, Ready, Failed };

    struct Cell {
        // None until a ring gave the cell its look.
        std::optional<thalorin::parameters::LookSettings> look;
        // In window coordinates, whole pixels.
        reef::Rectf bounds;
        Thumbnail thumbnail = Thumbnail::Pending;
        // The last thumbnail drawn, shown until a new one is ready.
        reef::gl::Texture texture;
    };

    // `parameters`, `explore` and `renderer` must outlive the gallery, and the
    // renderer must be loaded. Holds GL textures: destroy it while the
    // context is current.
    VariationGallery(thalorin::panel::ParameterSet& parameters,
                     thalorin::panel::ExploreEntries& explore,
                     thalorin::render::Renderer& renderer);
    ~VariationGallery();
    VariationGallery(const VariationGallery&) = delete;
    VariationGallery& operator=(const VariationGallery&) = delete;

    bool isOpen() const { return open_; }
    // Opens the grid around the current look with a new ring.
    void open();
    void close();
    void toggle();
    // A new ring around the same centre; opens the grid when closed.
    void renew();
    // Adopts the cell's look as the panel's values and makes a new ring around it.
    void adopt(int cell);

    // Once a frame while open, before draw: lays the cells out right of the
    // panel (its rows as last drawn) in a window of the given size, opens
    // anew around the panel's values when they or the varied groups changed
    // (once no edit of the panel is under way), and draws up to `budget`
    // pending thumbnails with the camera's pose.
    void update(reef::Vec2i window, const reef::params::CallbackMenu* panel,
                const reef::CameraPersp& camera, int budget = kThumbnailsPerFrame);
    // The grid over the whole of the window's targets, in place of the scene.
    void draw(const thalorin::render::RenderTargets& windowTargets) const;

    // Input while open: a left click adopts the cell under it, a right click
    // anywhere makes a new ring. Returns whether the gallery took the event:
    // every click while open.
    bool mouseDown(const reef::app::MouseEvent& event);
    // "v" opens and closes the grid; while open, Escape closes it and the
    // keys that move the camera, the ball or the model do nothing. Returns
    // whether the gallery took the key.
    bool keyDown(const reef::app::KeyEvent& event);

    const std::array<Cell, kCells>& cells() const { return cells_; }
    // The seed of the ring shown: a cell before the centre holds the variation
    // of its own number, one after it that of its number less one.
    int32_t ringSeed() const { return ringSeed_; }
    // The cell under a window point, or -1.
    int cellAt(reef::Vec2i point) const;

    // The cells of a grid right of `left` (0 for the whole window), starting
    // on a multiple of 8 pixels, in a window of the given size: equal cells of
    // whole pixels with thin gaps, row by row from the top left.
    static std::array<reef::Rectf, kCells> layout(reef::Vec2i window, float left);

private:
    void makeRing(const thalorin::parameters::LookSettings& centre);
    void renderThumbnail(Cell& cell, const reef::CameraPersp& camera);

    thalorin::panel::ParameterSet& parameters_;
    thalorin::panel::ExploreEntries& explore_;
    thalorin::render::Renderer& renderer_;
    // The look and the model the thumbnails are drawn from.
    std::unique_ptr<thalorin::parameters::LookModel> thumbnailLook_;
    std::array<Cell, kCells> cells_;
    thalorin::parameters::VariedGroups ringVaried_;
    double ringStrength_ = thalorin::parameters::kDefaultVariationStrength;
    int32_t ringSeed_ = -1;
    bool open_ = false;
    // The right edge of the widest panel rows seen.
    float panelEdge_ = 0;
    thalorin::render::ThumbnailGridPass gridPass_;
};

}  // namespace thalorin::app
