// Framing in the real program: after the key c the model's box, projected
// through the window's camera, lies in the part of the window the panel
// leaves free, or in the whole window with the panel collapsed by the key p;
// with --frame the first still frames it for the still's own size, and the
// next still keeps that camera.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "render/ClipPlanes.h"
#include "render/ModelFraming.h"
#include "tests/support/ProjectedBox.h"
#include "tests/support/ThalorinHarness.h"
#include "tests/support/VectorCompare.h"

namespace {

using reef::Rectf;

// A tenth of a pixel: float matrices, and the box taken a frame later.
constexpr float kPixel = 0.1f;

void expectCentredInside(const Rectf& shown, const Rectf& free) {
    const float marginX = thalorin::render::kFramingMargin * free.getWidth();
    const float marginY = thalorin::render::kFramingMargin * free.getHeight();
    EXPECT_GE(shown.x1, free.x1 + marginX - kPixel);
    EXPECT_LE(shown.x2, free.x2 - marginX + kPixel);
    EXPECT_GE(shown.y1, free.y1 + marginY - kPixel);
    EXPECT_LE(shown.y2, free.y2 - marginY + kPixel);
    EXPECT_NEAR(shown.x1 + shown.x2, free.x1 + free.x2, 2 * kPixel);
    EXPECT_NEAR(shown.y1 + shown.y2, free.y1 + free.y2, 2 * kPixel);
}

TEST(Framing, TheKeyPutsTheModelInTheFreePartOfTheWindow) {
    const struct {
        const char* name;
        bool collapse;
    } cases[] = {{"the panel open", false}, {"the panel collapsed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThalorinHarness::Options options;
        options.fixedClock = true;
        options.frames = 6;
        // Still, so that the box the key framed is the box checked after.
        options.beforeUpdate = [&](ThalorinHarness& app, int frame) {
            app.look().animation = false;
            if (frame == 1 && c.collapse) {
                app.pressKey('p', 'p');
            }
            if (frame == 3) {
                app.pressKey('c', 'c');
            }
        };
        options.afterUpdate = [&](ThalorinHarness& app, int frame) {
            if (frame != 4) {
                return;
            }
            ASSERT_EQ(app.params()->isCollapsed(), c.collapse);
            const Rectf panel = app.params()->getBounds();
            const reef::CameraPersp& camera = app.cameraControl().camera();
            thalorin::test::expectVecNear(camera.getViewDirection(), reef::Vec3f(0, 0, -1), 1e-6);
            const thalorin::render::Box box =
                thalorin::render::shownModelBox(app.model(), app.look().render.view);
            bool behind = false;
            const Rectf shown = thalorin::test::projectedCorners(box, camera, app.getWindowWidth(),
                                                                 app.getWindowHeight(), &behind);
            ASSERT_FALSE(behind);
            if (c.collapse) {
                // The title bar alone, at the top left.
                EXPECT_LT(panel.getHeight(), 40.0f);
                expectCentredInside(shown, Rectf(0, 0, 875, 700));
            } else {
                EXPECT_GT(panel.getHeight(), 600.0f);
                EXPECT_GT(panel.x2, 100.0f);
                // Right of the panel, over the window's full height.
                expectCentredInside(shown, Rectf(panel.x2, 0, 875, 700));
            }
        };
        EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    }
}

TEST(Framing, WithFrameTheFirstStillFramesTheModelForItsOwnSize) {
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 3;
    options.afterDraw = [](ThalorinHarness& app, int frame) {
        if (frame != 2) {
            return;
        }
        app.setFrameFirstStill(true);
        const reef::Vec3f start = app.cameraControl().camera().getEyePoint();
        app.renderStill(400, 200);
        const reef::CameraPersp framed = app.cameraControl().camera();
        EXPECT_NE(framed.getEyePoint(), start);
        // The still's lens: its own aspect.
        reef::CameraPersp lens = framed;
        lens.setPerspective(lens.getFov(), 2.0f, lens.getNearClip(), lens.getFarClip());
        const thalorin::render::Box box =
            thalorin::render::shownModelBox(app.model(), app.look().render.view);
        expectCentredInside(thalorin::test::projectedCorners(box, lens, 400, 200),
                            Rectf(0, 0, 400, 200));
        app.renderStill(400, 200);
        EXPECT_EQ(app.cameraControl().camera().getEyePoint(), framed.getEyePoint())
            << "only the first still frames";
    };
    EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
}

}  // namespace
