// Framing the model: the box's corners, projected through the framed camera's
// own matrices, land inside the free rectangle less its margin, centred in
// it and filling it along one side at least, whatever the view direction,
// the box and the rectangle; the view direction stays. And the free
// rectangle is the largest part of the window beside the panel.

#include "render/ModelFraming.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/ProjectedBox.h"
#include "tests/support/VectorCompare.h"

namespace {

using reef::Rectf;
using reef::Vec3f;

// Grows an empty box by one pair of corners, giving the box from lo to hi.
thalorin::render::Box boxOf(Vec3f lo, Vec3f hi) {
    thalorin::render::Box box;
    box.add({lo, hi});
    return box;
}

// Every view, box, rectangle and lens together, 3 by 4 by 4 by 2, makes 96 framings; each is
// checked by projecting the box's corners through the framed camera's matrices.
TEST(ModelFraming, TheBoxLandsCentredInTheFreeRectangleLessItsMargin) {
    const struct {
        const char* name;
        Vec3f eye, target;
    } views[] = {
        {"the start view", {0, 100, 600}, {0, 100, 0}},
        {"from above at a slant", {400, 500, 400}, {0, 50, 0}},
        {"from low, looking up", {-300, -40, 100}, {0, 120, 0}},
    };
    const struct {
        const char* name;
        thalorin::render::Box box;
    } boxes[] = {
        {"an anemone", boxOf({-150, 0, -150}, {150, 250, 150})},
        {"tall and thin", boxOf({-20, 0, -20}, {20, 400, 20})},
        {"wide and flat", boxOf({-400, 0, -400}, {400, 30, 400})},
        {"small, off to one side", boxOf({500, 200, -300}, {540, 260, -260})},
    };
    const struct {
        const char* name;
        int width, height;
        Rectf free;
    } pictures[] = {
        {"the whole window", 875, 700, Rectf(0, 0, 875, 700)},
        // The panel down the left side, as the program's stands.
        {"right of the panel", 875, 700, Rectf(236, 0, 875, 700)},
        {"a small corner", 875, 700, Rectf(0, 0, 300, 200)},
        {"a tall window", 400, 800, Rectf(0, 300, 400, 800)},
    };
    const float fovs[] = {60.0f, 25.0f};
    for (const auto& v : views) {
        for (const auto& b : boxes) {
            for (const auto& p : pictures) {
                for (float fov : fovs) {
                    SCOPED_TRACE(std::string(v.name) + ", " + b.name + ", " + p.name + ", fov " +
                                 std::to_string(fov));
                    // The camera takes the whole window's aspect, while the free rectangle can sit
                    // off the window's centre, so the box must be placed off the view's axis, not
                    // merely looked at.
                    reef::CameraPersp camera(p.width, p.height, fov, 10.0f, 1000.0f);
                    camera.setEyePoint(v.eye);
                    camera.setCenterOfInterestPoint(v.target);
                    const reef::CameraPersp framed =
                        thalorin::render::framedCamera(b.box, camera, p.free, p.width, p.height);
                    // Framing may move the eye and the point looked at, but must not turn the
                    // view.
                    thalorin::test::expectVecNear(framed.getViewDirection(),
                                                  camera.getViewDirection(), 1e-6);

                    bool behind = false;
                    const Rectf shown =
                        thalorin::test::projectedCorners(b.box, framed, p.width, p.height, &behind);
                    // A corner behind the eye would make the projected rectangle meaningless;
                    // being an assertion, it stops the whole test at the first combination where
                    // that happens.
                    ASSERT_FALSE(behind);
                    // The margins scale with each side of the free rectangle: for "right of the
                    // panel", 639 by 700, the x margin is kFramingMargin times 639 and the y
                    // margin kFramingMargin times 700.
                    const float marginX = thalorin::render::kFramingMargin * p.free.getWidth();
                    const float marginY = thalorin::render::kFramingMargin * p.free.getHeight();
                    const Rectf inner(p.free.x1 + marginX, p.free.y1 + marginY, p.free.x2 - marginX,
                                      p.free.y2 - marginY);
                    // Float matrices: a hundredth of a pixel either way.
                    constexpr float kPixel = 0.01f;
                    EXPECT_GE(shown.x1, inner.x1 - kPixel);
                    EXPECT_LE(shown.x2, inner.x2 + kPixel);
                    EXPECT_GE(shown.y1, inner.y1 - kPixel);
                    EXPECT_LE(shown.y2, inner.y2 + kPixel);
                    // Equal sums of the two edges mean equal centres; the tolerance doubles
                    // because each of the two edges may be off by kPixel.
                    EXPECT_NEAR(shown.x1 + shown.x2, inner.x1 + inner.x2, 2 * kPixel);
                    EXPECT_NEAR(shown.y1 + shown.y2, inner.y1 + inner.y2, 2 * kPixel);
                    // As large as it fits: as wide or as tall as the inner rectangle.
                    EXPECT_TRUE(shown.getWidth() > inner.getWidth() - 2 * kPixel ||
                                shown.getHeight() > inner.getHeight() - 2 * kPixel)
                        << shown.getWidth() << " x " << shown.getHeight() << " in "
                        << inner.getWidth() << " x " << inner.getHeight();
                    // Orbiting turns about a point as deep as the box's middle.
                    const Vec3f middle = (b.box.lo + b.box.hi) * 0.5f;
                    // The tolerance is a thousandth of the distance from the eye to the point of
                    // interest.
                    EXPECT_NEAR(
                        (framed.getCenterOfInterestPoint() - middle).dot(framed.getViewDirection()),
                        0.0f, 1e-3f * framed.getCenterOfInterest());
                }
            }
        }
    }
}

// An empty box gives nothing to fit, and the rectangle from x 100 to 100 has no width to fit into;
// in both cases the eye and the distance to the point of interest come back unchanged.
TEST(ModelFraming, NothingToFrameLeavesTheCamera) {
    reef::CameraPersp camera(875, 700, 60.0f, 10.0f, 1000.0f);
    camera.setEyePoint({0, 100, 600});
    camera.setCenterOfInterestPoint({0, 100, 0});
    const struct {
        const char* name;
        thalorin::render::Box box;
        Rectf free;
    } cases[] = {
        {"an empty box", thalorin::render::Box(), Rectf(0, 0, 875, 700)},
        {"no free room", boxOf({-1, -1, -1}, {1, 1, 1}), Rectf(100, 0, 100, 700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const reef::CameraPersp framed =
            thalorin::render::framedCamera(c.box, camera, c.free, 875, 700);
        EXPECT_EQ(framed.getEyePoint(), camera.getEyePoint());
        EXPECT_EQ(framed.getCenterOfInterest(), camera.getCenterOfInterest());
    }
}

// The window is 875 by 700, and the panel's strip is cut across its full height or width, the
// panel's own 16-pixel inset ignored. Of the parts on either side, the larger is kept: a panel
// from x 600 to 860 leaves 600 pixels on the left and 15 on the right, so the left part is free.
TEST(ModelFraming, TheFreeRectangleIsTheLargestBesideThePanel) {
    const struct {
        const char* name;
        std::optional<Rectf> panel;
        Rectf free;
    } cases[] = {
        {"no panel", std::nullopt, Rectf(0, 0, 875, 700)},
        {"down the left side", Rectf(16, 16, 236, 684), Rectf(236, 0, 875, 700)},
        {"down the right side", Rectf(600, 16, 860, 684), Rectf(0, 0, 600, 700)},
        {"across the top", Rectf(0, 0, 875, 120), Rectf(0, 120, 875, 700)},
        {"across the bottom", Rectf(10, 500, 865, 700), Rectf(0, 0, 875, 500)},
        {"moved off the window", Rectf(900, 16, 1100, 684), Rectf(0, 0, 875, 700)},
        {"partly off the left edge", Rectf(-100, 16, 120, 684), Rectf(120, 0, 875, 700)},
    };
    // A panel reaching past an edge is clipped to the window first: one from x -100 to 120 leaves
    // 120 to 875, and one wholly outside leaves the whole window.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thalorin::render::freeRectangle(875, 700, c.panel), c.free);
    }
}

}  // namespace
