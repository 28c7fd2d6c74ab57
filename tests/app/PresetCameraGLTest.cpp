// A preset's camera: "Save preset" keeps the window's view, loading the
// preset in another run shows that view again (a still of it is the same
// picture), and a preset without one leaves the view alone. A camera far
// from the model shows all of it; one that looks away says so.

#include <gtest/gtest.h>

#include <array>
#include <boost/filesystem.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/OutputActions.h"
#include "app/PresetsAndUndo.h"
#include "app/VariationGallery.h"
#include "io/PresetFile.h"
#include "tests/support/ThalorinHarness.h"

namespace {

ThalorinHarness::Options fixedFrames(int frames) {
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = frames;
    return options;
}

}  // namespace

TEST(PresetCamera, ASavedViewIsShownAgainByTheLoadedPreset) {
    const std::string name = "framed view";
    const std::string path = ThalorinHarness::userPresetFolder() + "/" + name + ".json";
    boost::filesystem::remove(path);
    thalorin::render::StillImage framed, startView, loaded;
    // A view of the user's own, with a narrower lens, saved at frame 2.
    auto saving = fixedFrames(3);
    saving.afterDraw = [&](ThalorinHarness& app, int f) {
        if (f != 2) {
            return;
        }
        startView = app.renderStill(200, 160);
        reef::CameraPersp camera = app.cameraControl().camera();
        camera.setEyePoint(reef::Vec3f(250, 260, 330));
        camera.setCenterOfInterestPoint(reef::Vec3f(0, 120, 0));
        camera.setPerspective(40, camera.getAspectRatio(), camera.getNearClip(),
                              camera.getFarClip());
        app.cameraControl().setCurrentCam(camera);
        framed = app.renderStill(200, 160);
        for (const thalorin::parameters::ParameterEntry* entry : app.parameterSet()->entries()) {
            if (entry->label == "name") {
                *std::get<thalorin::parameters::Text>(entry->binding).text = name;
            }
        }
        app.presetsAndUndo()->saveNamed();
    };
    ASSERT_EQ(ThalorinHarness::run(saving).firstProblem(), "");
    ASSERT_TRUE(boost::filesystem::exists(path));

    auto loading = fixedFrames(3);
    loading.afterDraw = [&](ThalorinHarness& app, int f) {
        if (f != 2) {
            return;
        }
        const size_t stepsBefore = app.presetsAndUndo()->history().undoSteps();
        ASSERT_TRUE(app.presetsAndUndo()->load(path));
        const reef::CameraPersp& camera = app.cameraControl().camera();
        EXPECT_NEAR(camera.getEyePoint().x, 250, 1e-3);
        EXPECT_NEAR(camera.getCenterOfInterestPoint().y, 120, 1e-3);
        EXPECT_FLOAT_EQ(camera.getFov(), 40);
        // The view is no value of the panel's: no undo step.
        app.presetsAndUndo()->noteFrame(false);
        EXPECT_EQ(app.presetsAndUndo()->history().undoSteps(), stepsBefore);
        loaded = app.renderStill(200, 160);
    };
    ASSERT_EQ(ThalorinHarness::run(loading).firstProblem(), "");
    EXPECT_TRUE(loaded.pixels == framed.pixels);
    EXPECT_FALSE(loaded.pixels == startView.pixels);
    boost::filesystem::remove(path);
}

TEST(PresetCamera, APresetWithoutOneLeavesTheView) {
    const auto outcome = ThalorinHarness::runAt(2, [](ThalorinHarness& app) {
        reef::CameraPersp camera = app.cameraControl().camera();
        camera.setEyePoint(reef::Vec3f(-300, 150, 400));
        app.cameraControl().setCurrentCam(camera);
        ASSERT_TRUE(app.presetsAndUndo()->loadText(
            "a test", R"({"format": "thalorin-preset", "values": {"R": 90}})"));
        EXPECT_EQ(app.cameraControl().camera().getEyePoint(), reef::Vec3f(-300, 150, 400));
        // A camera that cannot be used is named and left out; the values load.
        ASSERT_TRUE(app.presetsAndUndo()->loadText(
            "a test", R"({"format": "thalorin-preset", "values": {"R": 95},
                "camera": {"eye": [1, 1, 1], "center": [1, 1, 1]}})"));
        EXPECT_EQ(app.cameraControl().camera().getEyePoint(), reef::Vec3f(-300, 150, 400));
        EXPECT_FLOAT_EQ(app.look().anemone.shape.bottomRadius, 95);
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}

namespace {

// The backdrop is a vertical gradient: every pixel of a row that shows
// nothing else is the colour of the row's first one, left of the scene.
bool showsBackdrop(const Frame& frame, int x, int y, int left = 2) {
    const auto at = [&frame](int px, int py) {
        const unsigned char* p = &frame.rgba[(size_t(py) * size_t(frame.width) + size_t(px)) * 4];
        return std::array<unsigned char, 3>{p[0], p[1], p[2]};
    };
    return at(x, y) == at(left, y);
}

// The share of a cell's pixels that differ from the first of their row: what
// shows besides the backdrop, less whatever spans the row from its start.
double shareShown(const Frame& frame, const reef::Rectf& cell) {
    // A few pixels in from the cell's edges, which hold its frame.
    const int x1 = int(cell.x1) + 4, x2 = int(cell.x2) - 4;
    const int y1 = int(cell.y1) + 4, y2 = int(cell.y2) - 4;
    size_t shown = 0, all = 0;
    for (int y = y1; y < y2; ++y) {
        for (int x = x1; x < x2; ++x) {
            shown += !showsBackdrop(frame, x, y, x1);
            ++all;
        }
    }
    return all ? double(shown) / double(all) : 0.0;
}

}  // namespace

// The bundled lush-field's camera stands 1238 units from its centre: the
// bowl's back half, past 1000 units, and the floor behind it are drawn, in
// the window and in the grid of variations.
TEST(PresetCamera, AFarCameraShowsTheWholeModelAndTheFloor) {
    Frame window, gallery;
    std::array<reef::Rectf, thalorin::app::VariationGallery::kCells> cells;
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 200;
    options.beforeUpdate = [&](ThalorinHarness& app, int f) {
        if (f == 1) {
            ASSERT_TRUE(
                app.presetsAndUndo()->load(app.getAssetPath("presets/lush-field.json").string()));
            ASSERT_NEAR(app.cameraControl().camera().getCenterOfInterest(), 1238.1f, 0.1f);
        }
    };
    options.afterDraw = [&](ThalorinHarness& app, int f) {
        if (f == 2) {
            window = app.readFrame();
            app.gallery()->toggle();
        }
        if (f > 2 && app.gallery()->isOpen()) {
            bool ready = true;
            for (const thalorin::app::VariationGallery::Cell& cell : app.gallery()->cells()) {
                ready =
                    ready && cell.thumbnail == thalorin::app::VariationGallery::Thumbnail::Ready;
            }
            if (ready) {
                gallery = app.readFrame();
                for (int i = 0; i < thalorin::app::VariationGallery::kCells; ++i) {
                    cells[size_t(i)] = app.gallery()->cells()[size_t(i)].bounds;
                }
                app.quit();
            }
        }
    };
    ASSERT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    ASSERT_EQ(window.width, 875);
    ASSERT_EQ(window.height, 700);
    // The back rings of tentacles above the bowl's middle, and the floor
    // left of the bowl behind its front edge: both past 1000 units.
    EXPECT_FALSE(showsBackdrop(window, 437, 160));
    EXPECT_FALSE(showsBackdrop(window, 200, 470));
    // Each cell's model covers a tenth of it or more; cut at 1000 units, the
    // ring's showed only the floor's front edge, which spans whole rows.
    ASSERT_FALSE(gallery.rgba.empty()) << "the thumbnails never came";
    for (int i = 0; i < thalorin::app::VariationGallery::kCells; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(shareShown(gallery, cells[size_t(i)]), 0.05);
    }
}

// At the start view the model never reaches past 1000 units: the planes stay
// 10 and 1000, so its frames are the pictures they always were, the ball
// thrown among the tentacles and a bent body included.
TEST(PresetCamera, TheStartViewKeepsThePlanesItAlwaysHad) {
    std::vector<std::pair<float, float>> planes;
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 90;
    options.beforeUpdate = [&](ThalorinHarness& app, int f) {
        if (f == 30) {
            app.model().throwBall();
        }
        if (f == 60) {
            app.look().anemone.shape.bendAngle = 60;
            app.look().anemone.tentacles.cylindrical = true;
            app.model().rebuild(app.look().anemone);
        }
    };
    options.afterUpdate = [&](ThalorinHarness& app, int) {
        const reef::CameraPersp camera = app.frameInputs().camera;
        planes.emplace_back(camera.getNearClip(), camera.getFarClip());
    };
    ASSERT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    ASSERT_EQ(planes.size(), 90u);
    for (size_t f = 0; f < planes.size(); ++f) {
        SCOPED_TRACE(f);
        EXPECT_EQ(planes[f], std::make_pair(10.0f, 1000.0f));
    }
}

// A camera that shows nothing of the model says so in the notice, once as
// the view turns away, not at every frame; again the next time it does.
TEST(PresetCamera, AViewOfNothingSaysSoOnce) {
    const std::string said =
        "Nothing of the model is in view: the camera looks away from it (Home: the start view)";
    const auto look = [](ThalorinHarness& app, reef::Vec3f eye, reef::Vec3f center) {
        reef::CameraPersp camera = app.cameraControl().camera();
        camera.setEyePoint(eye);
        camera.setCenterOfInterestPoint(center);
        app.cameraControl().setCurrentCam(camera);
    };
    const reef::Vec3f eye(0, 100, 600);
    std::vector<std::string> notices;
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 10;
    options.beforeUpdate = [&](ThalorinHarness& app, int f) {
        if (f == 2) {
            look(app, eye, reef::Vec3f(0, 100, 1200));  // away from the model
        }
        if (f == 4) {
            app.output()->notify("another line");
        }
        if (f == 6) {
            look(app, eye, reef::Vec3f(0, 100, 0));  // the start view
        }
        if (f == 8) {
            look(app, eye, reef::Vec3f(0, 5000, 600));  // straight up
        }
    };
    options.afterUpdate = [&](ThalorinHarness& app, int) {
        const std::vector<std::string> notice = app.output()->notice();
        notices.push_back(notice.empty() ? "" : notice.front());
    };
    ASSERT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    const std::vector<std::string> expected = {
        "",   "",  said, said, "another line", "another line", "another line", "another line",
        said, said};
    EXPECT_EQ(notices, expected);
}
