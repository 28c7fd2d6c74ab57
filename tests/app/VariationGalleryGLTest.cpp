// The grid of variations in the running program: it opens with "v" and the
// panel's button, draws its thumbnails at most one a frame at the cells'
// size from a model of its own, takes the clicks and keys while open (the
// ball, the camera and the live model stay as they were), adopts a cell's
// look as one undo step, makes a new ring on a right click, and closes with
// Escape without ending the program.

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/PresetsAndUndo.h"
#include "app/VariationGallery.h"
#include "tests/support/ThalorinHarness.h"

namespace {

using Message = reef::platform::Message;
using Thumbnail = thalorin::app::VariationGallery::Thumbnail;

void mouse(ThalorinHarness& app, Message::Kind kind, reef::Vec2i at,
           reef::platform::MouseButton button, bool held) {
    Message m = app.messageFor(kind);
    m.position = at;
    m.button = button;
    m.buttonState = held ? (button == reef::platform::MouseButton::Right ? 2 : 1) : 0;
    app.send(m);
}

void click(ThalorinHarness& app, reef::Vec2i at,
           reef::platform::MouseButton button = reef::platform::MouseButton::Left) {
    mouse(app, Message::Kind::MouseMove, at, button, false);
    mouse(app, Message::Kind::MouseDown, at, button, true);
    mouse(app, Message::Kind::MouseUp, at, button, false);
}

reef::Vec2i middle(const reef::Rectf& r) {
    return {int((r.x1 + r.x2) / 2), int((r.y1 + r.y2) / 2)};
}

int count(const thalorin::app::VariationGallery& gallery, Thumbnail state) {
    int n = 0;
    for (const thalorin::app::VariationGallery::Cell& cell : gallery.cells()) {
        n += cell.thumbnail == state;
    }
    return n;
}

const thalorin::parameters::ParameterEntry* entryLabelled(ThalorinHarness& app,
                                                          const std::string& label) {
    for (const thalorin::parameters::ParameterEntry* entry : app.parameterSet()->entries()) {
        if (entry->label == label) {
            return entry;
        }
    }
    ADD_FAILURE() << "no entry " << label;
    return nullptr;
}

// Runs the panel's button `label` as a click on it does.
void press(ThalorinHarness& app, const std::string& label) {
    if (const thalorin::parameters::ParameterEntry* entry = entryLabelled(app, label)) {
        std::get<thalorin::parameters::Action>(entry->binding).run();
    }
}

float ballSpeedX(const ThalorinHarness& app) {
    return app.model().physicsWorld().ballBody()->getLinearVelocity().x();
}

// Runs `step` before the update of every frame from 1 on, with the frame's
// number, until it returns false or 400 frames have run.
ThalorinHarness::Outcome runSteps(const std::function<bool(ThalorinHarness&, int)>& step) {
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 400;
    options.beforeUpdate = [&](ThalorinHarness& app, int frame) {
        if (frame > 0 && !step(app, frame)) {
            app.quit();
        }
    };
    return ThalorinHarness::run(options);
}

}  // namespace

// The layout at the launch size beside the panel as the program draws it
// (its entries end at x = 346, its group headers at 350: the grid starts at
// 376, the next multiple of 8 after either and a gap of 24), without a
// panel, and in a window too small for cells. Beside the panel: 875 - 12 -
// 376 - 2 x 8 = 471 = 3 x 157 across, 700 - 2 x 12 - 2 x 8 = 660 = 3 x 220
// down.
TEST(VariationGallery, CellsFillTheWindowBesideThePanel) {
    const struct {
        const char* name;
        reef::Vec2i window;
        float left;
        reef::Rectf first, centre;
    } cases[] = {
        {"beside the panel's entries", {875, 700}, 346, {376, 12, 533, 232}, {541, 240, 698, 460}},
        {"beside its group headers", {875, 700}, 350, {376, 12, 533, 232}, {541, 240, 698, 460}},
        {"no panel", {875, 700}, 0, {12, 12, 290, 232}, {298, 240, 576, 460}},
        {"too small", {30, 30}, 0, {12, 12, 12, 12}, {20, 20, 20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cells = thalorin::app::VariationGallery::layout(c.window, c.left);
        EXPECT_EQ(cells[0], c.first);
        EXPECT_EQ(cells[thalorin::app::VariationGallery::kCentre], c.centre);
        for (const reef::Rectf& cell : cells) {
            EXPECT_EQ(cell.getWidth(), c.first.getWidth());
            EXPECT_EQ(cell.getHeight(), c.first.getHeight());
            EXPECT_LE(cell.x2, float(c.window.x));
            EXPECT_LE(cell.y2, float(c.window.y));
        }
    }
}

// While the thumbnails come, one a frame at most, the live model is never
// rebuilt and the panel's values stay; the keys and clicks that would throw
// the ball or move the camera do nothing; Escape closes the grid and the
// program runs on, and then Space throws the ball again.
TEST(VariationGallery, TakesTheInputWhileOpenAndLeavesTheLiveModelAlone) {
    uint64_t rebuilds = 0;
    thalorin::parameters::LookSettings values;
    reef::Vec3f eye;
    std::vector<int> readyByFrame;
    int phase = 0;
    const auto outcome = runSteps([&](ThalorinHarness& app, int) {
        thalorin::app::VariationGallery& gallery = *app.gallery();
        switch (phase) {
            case 0:
                rebuilds = app.model().rebuildCount();
                values = app.parameterSet()->look();
                eye = app.cameraControl().camera().getEyePoint();
                app.pressKey('v', 'v');
                EXPECT_TRUE(gallery.isOpen());
                phase = 1;
                return true;
            case 1:
                readyByFrame.push_back(count(gallery, Thumbnail::Ready));
                if (readyByFrame.back() < thalorin::app::VariationGallery::kCells) {
                    return readyByFrame.size() < 100;
                }
                for (const thalorin::app::VariationGallery::Cell& cell : gallery.cells()) {
                    if (!cell.texture) {
                        ADD_FAILURE() << "a ready cell without a texture";
                        return false;
                    }
                    EXPECT_EQ(cell.texture.getWidth(), int(cell.bounds.getWidth()));
                    EXPECT_EQ(cell.texture.getHeight(), int(cell.bounds.getHeight()));
                }
                app.pressKey(reef::app::KeyEvent::KEY_SPACE, ' ');
                app.pressKey(reef::app::KeyEvent::KEY_HOME, 0);
                {
                    // A drag that starts in the gap between two cells.
                    const reef::Rectf first = gallery.cells()[0].bounds;
                    const reef::Vec2i gap(int(first.x2) + 4, int(first.y1) + 20);
                    mouse(app, Message::Kind::MouseDown, gap, reef::platform::MouseButton::Left,
                          true);
                    mouse(app, Message::Kind::MouseMove, gap + reef::Vec2i(60, 40),
                          reef::platform::MouseButton::Left, true);
                    mouse(app, Message::Kind::MouseUp, gap + reef::Vec2i(60, 40),
                          reef::platform::MouseButton::Left, false);
                }
                phase = 2;
                return true;
            case 2:
                EXPECT_GT(ballSpeedX(app), -1.0f) << "the ball was thrown";
                EXPECT_EQ(app.cameraControl().camera().getEyePoint(), eye);
                EXPECT_EQ(app.model().rebuildCount(), rebuilds);
                EXPECT_EQ(app.parameterSet()->look(), values);
                EXPECT_TRUE(gallery.isOpen());
                app.pressKey(reef::app::KeyEvent::KEY_ESCAPE, 27);
                EXPECT_FALSE(gallery.isOpen());
                phase = 3;
                return true;
            case 3:
                EXPECT_FALSE(app.isQuitRequested()) << "Escape ended the program";
                app.pressKey(reef::app::KeyEvent::KEY_SPACE, ' ');
                phase = 4;
                return true;
            default:
                EXPECT_LT(ballSpeedX(app), -1.0f) << "Space no longer throws the ball";
                return false;
        }
    });
    EXPECT_EQ(outcome.firstProblem(), "");
    ASSERT_EQ(phase, 4);
    // The centre comes first, then one more each frame.
    for (size_t i = 0; i < readyByFrame.size(); ++i) {
        EXPECT_LE(readyByFrame[i], int(i) + 1) << "frame " << i;
    }
}

// A click adopts the cell's values exactly, as one undo step, and puts them
// at the centre of a new ring; "origin" names the seed it was varied from.
// Ctrl+Z takes the look before back, and the grid gathers round it. A right
// click makes a new ring round the same centre; so do the panel's "New
// variations" and a new "variation strength", and "Variations" closes it.
TEST(VariationGallery, AClickAdoptsTheCellAndARightClickMakesANewRing) {
    thalorin::parameters::LookSettings before, chosen;
    size_t undoSteps = 0;
    int32_t ring = 0;
    int phase = 0;
    const auto outcome = runSteps([&](ThalorinHarness& app, int) {
        thalorin::app::VariationGallery& gallery = *app.gallery();
        const auto& cells = gallery.cells();
        switch (phase) {
            case 0:
                app.explore()->applySeed(42);
                EXPECT_EQ(app.explore()->origin(), "seed 42");
                phase = -1;
                return true;
            case -1:  // the seed\'s look is an undo step of its own
                before = app.parameterSet()->look();
                undoSteps = app.presetsAndUndo()->history().undoSteps();
                app.pressKey('v', 'v');
                phase = 1;
                return true;
            case 1:  // the layout is made in the update
                chosen = cells[2].look.value();
                EXPECT_NE(chosen, before);
                ring = gallery.ringSeed();
                click(app, middle(cells[2].bounds));
                EXPECT_EQ(app.parameterSet()->look(), chosen);
                EXPECT_EQ(app.explore()->origin(), "seed 42, varied once");
                phase = 2;
                return true;
            case 2:
                EXPECT_EQ(app.presetsAndUndo()->history().undoSteps(), undoSteps + 1);
                EXPECT_EQ(cells[thalorin::app::VariationGallery::kCentre].look, chosen);
                EXPECT_NE(gallery.ringSeed(), ring);
                EXPECT_NE(cells[2].look, chosen);
                app.pressKey('z', 'z');  // without Control: no undo
                EXPECT_EQ(app.parameterSet()->look(), chosen);
                {
                    Message m = app.messageFor(Message::Kind::KeyDown);
                    m.keyCode = 'z';
                    m.keyState = 0x20;
                    app.send(m);
                }
                EXPECT_EQ(app.parameterSet()->look(), before);
                phase = 3;
                return true;
            case 3:
                EXPECT_EQ(cells[thalorin::app::VariationGallery::kCentre].look, before);
                ring = gallery.ringSeed();
                chosen = cells[0].look.value();
                click(app, middle(cells[0].bounds), reef::platform::MouseButton::Right);
                EXPECT_EQ(gallery.ringSeed(), ring + 1);
                EXPECT_EQ(cells[thalorin::app::VariationGallery::kCentre].look, before);
                EXPECT_NE(cells[0].look, chosen);
                EXPECT_EQ(app.parameterSet()->look(), before);
                press(app, "New variations");
                EXPECT_EQ(gallery.ringSeed(), ring + 2);
                if (const auto* strength = entryLabelled(app, "variation strength")) {
                    EXPECT_TRUE(thalorin::parameters::storeValue(*strength, 0.8f));
                }
                phase = 4;
                return true;
            case 4:
                EXPECT_EQ(gallery.ringSeed(), ring + 3);
                EXPECT_EQ(cells[thalorin::app::VariationGallery::kCentre].look, before);
                press(app, "Variations");
                EXPECT_FALSE(gallery.isOpen());
                phase = 5;
                return false;
            default:
                return false;
        }
    });
    EXPECT_EQ(outcome.firstProblem(), "");
    EXPECT_EQ(phase, 5);
}
