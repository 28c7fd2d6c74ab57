// The grid of variations: the ring, the thumbnails, the grid's layout and
// its input; render/ThumbnailGridPass.h draws it.
//
// [SECTION] The ring
// [SECTION] Thumbnails
// [SECTION] Layout and drawing
// [SECTION] Input

#include "app/VariationGallery.h"

#include <algorithm>
#include <cmath>

#include "parameters/RandomLook.h"
#include "render/ClipPlanes.h"
#include "render/Lights.h"

namespace thalorin::app {

using reef::Rectf;
using reef::Vec2i;
using reef::app::KeyEvent;

namespace {

// Window pixels round the grid, between its cells, and between the panel and the grid.
constexpr float kMargin = 12.0f;
constexpr float kGap = 8.0f;
constexpr float kPanelGap = 24.0f;

// The variation a cell other than the centre holds.
uint32_t variationIndex(int cell) {
    return static_cast<uint32_t>(cell < VariationGallery::kCentre ? cell : cell - 1);
}

}  // namespace

VariationGallery::VariationGallery(thalorin::panel::ParameterSet& parameters,
                                   thalorin::panel::ExploreEntries& explore,
                                   thalorin::render::Renderer& renderer)
    : parameters_(parameters),
      explore_(explore),
      renderer_(renderer),
      thumbnailLook_(std::make_unique<thalorin::parameters::LookModel>()) {}

VariationGallery::~VariationGallery() = default;

// [SECTION] The ring

void VariationGallery::open() {
    open_ = true;
    makeRing(parameters_.look());
}

void VariationGallery::close() {
    open_ = false;
    // The textures go with the grid: a closed grid holds no GL memory.
    for (Cell& cell : cells_) {
        cell = Cell();
    }
}

void VariationGallery::toggle() {
    if (open_) {
        close();
    } else {
        open();
    }
}

void VariationGallery::renew() {
    open_ = true;
    makeRing(cells_[kCentre].look ? *cells_[kCentre].look : parameters_.look());
}

void VariationGallery::makeRing(const thalorin::parameters::LookSettings& centre) {
    // Whole numbers from 0 up, as the seeds of random looks.
    ringSeed_ = ringSeed_ == thalorin::parameters::kMaxLookSeed ? 0 : ringSeed_ + 1;
    ringVaried_ = explore_.varied();
    ringStrength_ = explore_.variationStrength();
    for (int i = 0; i < kCells; ++i) {
        Cell& cell = cells_[size_t(i)];
        thalorin::parameters::LookSettings look =
            i == kCentre ? centre
                         : thalorin::parameters::variation(centre, ringSeed_, variationIndex(i),
                                                           ringVaried_, ringStrength_);
        if (look != cell.look) {
            cell.look = std::move(look);
            cell.thumbnail = Thumbnail::Pending;
            cell.texture.reset();
        }
    }
}

void VariationGallery::adopt(int index) {
    if (index < 0 || index >= kCells) {
        return;
    }
    Cell& chosen = cells_[size_t(index)];
    if (!chosen.look) {
        return;
    }
    parameters_.apply(*chosen.look);
    if (index != kCentre) {
        explore_.adoptedVariation();
    }
    const thalorin::parameters::LookSettings adopted = parameters_.look();
    // Its thumbnail is the new centre's, unless the panel's limits changed the look.
    if (index != kCentre && adopted == chosen.look) {
        std::swap(cells_[kCentre].texture, chosen.texture);
        std::swap(cells_[kCentre].thumbnail, chosen.thumbnail);
        cells_[kCentre].look = adopted;
    }
    makeRing(adopted);
}

void VariationGallery::update(Vec2i window, const reef::params::CallbackMenu* panel,
                              const reef::CameraPersp& camera, int budget) {
    if (!open_) {
        return;
    }
    // Group headers reach a little further than entries: the grid keeps
    // clear of the widest rows drawn, so that scrolling the panel does not
    // move it.
    if (panel) {
        for (const auto& row : panel->drawnRows()) {
            panelEdge_ = std::max(panelEdge_, row.bounds.x2);
        }
    }
    const bool panelEditing = panel && panel->isInteracting();
    const std::array<Rectf, kCells> bounds = layout(window, panelEdge_);
    for (int i = 0; i < kCells; ++i) {
        Cell& cell = cells_[size_t(i)];
        if (cell.bounds != bounds[size_t(i)]) {
            cell.bounds = bounds[size_t(i)];
            cell.thumbnail = Thumbnail::Pending;  // drawn again at the new size
        }
    }
    // The panel, undo or a preset changed the look, or other groups vary now.
    if (!panelEditing) {
        const thalorin::parameters::VariedGroups& varied = explore_.varied();
        const bool variedChanged =
            varied.shape != ringVaried_.shape || varied.tentacles != ringVaried_.tentacles ||
            varied.colours != ringVaried_.colours || varied.shading != ringVaried_.shading ||
            explore_.variationStrength() != ringStrength_;
        const thalorin::parameters::LookSettings& live = parameters_.look();
        if (variedChanged || live != cells_[kCentre].look) {
            makeRing(live);
        }
    }
    // The centre first, then the ring in reading order.
    static constexpr int kOrder[kCells] = {kCentre, 0, 1, 2, 3, 5, 6, 7, 8};
    for (const int i : kOrder) {
        if (budget <= 0) {
            break;
        }
        Cell& cell = cells_[size_t(i)];
        if (cell.thumbnail == Thumbnail::Pending) {
            renderThumbnail(cell, camera);
            --budget;
        }
    }
}

// [SECTION] Thumbnails

void VariationGallery::renderThumbnail(Cell& cell, const reef::CameraPersp& camera) {
    const int width = static_cast<int>(cell.bounds.getWidth());
    const int height = static_cast<int>(cell.bounds.getHeight());
    if (width < 1 || height < 1 || !cell.look) {
        cell.thumbnail = Thumbnail::Failed;
        return;
    }
    thumbnailLook_->store(*cell.look);
    thalorin::model::AnemoneModel& model = thumbnailLook_->model();
    model.update(kThumbnailTime);

    // The frame at rest with the backdrop, and without the ball and the
    // lights' markers, which stand in front of the model at this time and
    // would hide it at this size.
    thalorin::render::RenderOptions options = thumbnailLook_->look().render;
    options.background.showBall = false;
    options.background.showLightMarkers = false;
    options.still.transparentBackground = false;
    thalorin::render::StillImage image;
    try {
        // The lens's planes follow this cell's model, which may reach farther than the window's.
        image = renderer_.renderStill(
            {model, thumbnailLook_->look().anemone.gradient, options,
             thalorin::render::withClipPlanesFor(
                 thalorin::render::shownModelBox(model, options.view), camera),
             thalorin::render::lightRigAt(kThumbnailTime, options.lights)},
            width, height);
    } catch (const thalorin::render::StillExc&) {
        // A size the driver cannot draw: the cell stays empty until the layout changes.
        cell.thumbnail = Thumbnail::Failed;
        return;
    }
    cell.texture = thalorin::render::ThumbnailGridPass::thumbnailTexture(image);
    cell.thumbnail = Thumbnail::Ready;
}

// [SECTION] Layout and drawing

std::array<Rectf, VariationGallery::kCells> VariationGallery::layout(Vec2i window, float left) {
    // On a grid of 8 pixels, so that rows a few pixels wider leave it in place.
    const float x0 = left > 0 ? 8 * std::ceil((left + kPanelGap) / 8) : kMargin;
    const float y0 = kMargin;
    const float cellWidth =
        std::max(0.0f, std::floor((float(window.x) - kMargin - x0 - 2 * kGap) / 3));
    const float cellHeight =
        std::max(0.0f, std::floor((float(window.y) - kMargin - y0 - 2 * kGap) / 3));
    std::array<Rectf, kCells> cells;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float x = x0 + float(column) * (cellWidth + kGap);
            const float y = y0 + float(row) * (cellHeight + kGap);
            cells[size_t(row * 3 + column)] = Rectf(x, y, x + cellWidth, y + cellHeight);
        }
    }
    return cells;
}

int VariationGallery::cellAt(Vec2i point) const {
    const float x = float(point.x) + 0.5f;
    const float y = float(point.y) + 0.5f;
    for (int i = 0; i < kCells; ++i) {
        const Rectf& r = cells_[size_t(i)].bounds;
        if (x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2) {
            return i;
        }
    }
    return -1;
}

void VariationGallery::draw(const thalorin::render::RenderTargets& windowTargets) const {
    std::vector<thalorin::render::ThumbnailGridPass::Cell> grid;
    for (int i = 0; i < kCells; ++i) {
        const Cell& cell = cells_[size_t(i)];
        grid.push_back(
            {cell.bounds, &cell.texture, cell.thumbnail == Thumbnail::Pending, i == kCentre});
    }
    gridPass_.draw(grid, windowTargets);
}

// [SECTION] Input

bool VariationGallery::mouseDown(const reef::app::MouseEvent& event) {
    if (!open_) {
        return false;
    }
    if (event.isRight()) {
        renew();
    } else if (event.isLeft()) {
        adopt(cellAt(event.getPos()));
    }
    return true;
}

bool VariationGallery::keyDown(const KeyEvent& event) {
    const int code = event.getCode();
    if (code == 'v' && !event.isControlDown() && !event.isAltDown()) {
        toggle();
        return true;
    }
    if (!open_) {
        return false;
    }
    switch (code) {
        case KeyEvent::KEY_ESCAPE:
            close();
            return true;
        // The ball, the model and the camera are under the grid.
        case KeyEvent::KEY_SPACE:
        case KeyEvent::KEY_HOME:
        case 'u':
            return true;
        default:
            return false;
    }
}

}  // namespace thalorin::app
