// A preset's camera: "Save preset" keeps the window's view, loading the
// preset in another run shows that view again (a still of it is the same
// picture), and a preset without one leaves the view alone.

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <string>

#include "app/PresetsAndUndo.h"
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
    thalorin::StillImage framed, startView, loaded;
    // A view of the user's own, with a narrower lens, saved at frame 2.
    auto saving = fixedFrames(3);
    saving.afterDraw = [&](ThalorinHarness& app, int f) {
        if (f != 2) {
            return;
        }
        startView = app.renderStill(200, 160);
        reef::CameraPersp camera = app.getCameraControl().getCamera();
        camera.setEyePoint(reef::Vec3f(250, 260, 330));
        camera.setCenterOfInterestPoint(reef::Vec3f(0, 120, 0));
        camera.setPerspective(40, camera.getAspectRatio(), camera.getNearClip(),
                              camera.getFarClip());
        app.getCameraControl().setCurrentCam(camera);
        framed = app.renderStill(200, 160);
        for (const thalorin::ParameterEntry* entry : app.getParameterSet()->entries()) {
            if (entry->label == "name") {
                *std::get<thalorin::Text>(entry->binding).text = name;
            }
        }
        app.getPresetsAndUndo()->saveNamed();
    };
    ASSERT_EQ(ThalorinHarness::run(saving).firstProblem(), "");
    ASSERT_TRUE(boost::filesystem::exists(path));

    auto loading = fixedFrames(3);
    loading.afterDraw = [&](ThalorinHarness& app, int f) {
        if (f != 2) {
            return;
        }
        const size_t stepsBefore = app.getPresetsAndUndo()->history().undoSteps();
        ASSERT_TRUE(app.getPresetsAndUndo()->load(path));
        const reef::CameraPersp& camera = app.getCameraControl().getCamera();
        EXPECT_NEAR(camera.getEyePoint().x, 250, 1e-3);
        EXPECT_NEAR(camera.getCenterOfInterestPoint().y, 120, 1e-3);
        EXPECT_FLOAT_EQ(camera.getFov(), 40);
        // The view is no value of the panel's: no undo step.
        app.getPresetsAndUndo()->noteFrame(false);
        EXPECT_EQ(app.getPresetsAndUndo()->history().undoSteps(), stepsBefore);
        loaded = app.renderStill(200, 160);
    };
    ASSERT_EQ(ThalorinHarness::run(loading).firstProblem(), "");
    EXPECT_TRUE(loaded.pixels == framed.pixels);
    EXPECT_FALSE(loaded.pixels == startView.pixels);
    boost::filesystem::remove(path);
}

TEST(PresetCamera, APresetWithoutOneLeavesTheView) {
    const auto outcome = ThalorinHarness::runAt(2, [](ThalorinHarness& app) {
        reef::CameraPersp camera = app.getCameraControl().getCamera();
        camera.setEyePoint(reef::Vec3f(-300, 150, 400));
        app.getCameraControl().setCurrentCam(camera);
        ASSERT_TRUE(app.getPresetsAndUndo()->loadText(
            "a test", R"({"format": "thalorin-preset", "values": {"R": 90}})"));
        EXPECT_EQ(app.getCameraControl().getCamera().getEyePoint(), reef::Vec3f(-300, 150, 400));
        // A camera that cannot be used is named and left out; the values load.
        ASSERT_TRUE(app.getPresetsAndUndo()->loadText(
            "a test", R"({"format": "thalorin-preset", "values": {"R": 95},
                "camera": {"eye": [1, 1, 1], "center": [1, 1, 1]}})"));
        EXPECT_EQ(app.getCameraControl().getCamera().getEyePoint(), reef::Vec3f(-300, 150, 400));
        EXPECT_FLOAT_EQ(app.getModel().bottomRadius, 95);
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}
