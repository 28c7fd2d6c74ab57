#include "app/CameraDragControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using reef::Vec2i;
using reef::Vec3f;

// The application's start view: eye (0, 100, 600) looking at (0, 100, 0).
thalorin::app::CameraDragControl startView() {
    reef::CameraPersp camera(875, 700, 60.0f, 10.0f, 1000.0f);
    camera.setEyePoint(Vec3f(0, 100, 600));
    camera.setCenterOfInterestPoint(Vec3f(0, 100, 0));
    thalorin::app::CameraDragControl control;
    control.setCurrentCam(camera);
    return control;
}

void expectNear(const Vec3f& actual, const Vec3f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraDragControl, RightDragDolliesTowardsTheCentreOfInterest) {
    thalorin::app::CameraDragControl control = startView();
    control.mouseDown(Vec2i(400, 300));
    control.mouseDrag(Vec2i(400, 300), false, false, true);
    control.mouseDrag(Vec2i(500, 300), false, false, true);
    const auto& camera = control.camera();
    const float expected = 600.0f * std::exp(-0.2f);  // about 491.2
    EXPECT_NEAR(camera.getCenterOfInterest(), expected, 0.01f);
    EXPECT_NEAR(camera.getCenterOfInterest(), 491.2f, 0.05f);
    expectNear(camera.getEyePoint(), Vec3f(0, 100, expected), 0.01f);
    expectNear(camera.getViewDirection(), Vec3f(0, 0, -1), 1e-5f);
}

TEST(CameraDragControl, LeftDragSwingsAboutTheVerticalThroughTheTarget) {
    thalorin::app::CameraDragControl control = startView();
    control.mouseDown(Vec2i(100, 300));
    control.mouseDrag(Vec2i(100, 300), true, false, false);
    control.mouseDrag(Vec2i(257, 300), true, false, false);
    const auto& camera = control.camera();
    // 1.57 rad about +Y through (0, 100, 0): eye near (-600, 100, 0), looking along +X.
    expectNear(camera.getEyePoint(), Vec3f(-600, 100, 0), 1.0f);
    expectNear(camera.getViewDirection(), Vec3f(1, 0, 0), 1e-3f);
    EXPECT_NEAR(camera.getCenterOfInterest(), 600.0f, 1e-3f);
    expectNear(camera.getCenterOfInterestPoint(), Vec3f(0, 100, 0), 1.0f);
}

TEST(CameraDragControl, MiddleDragDownPansAlongTheCameraUpAxis) {
    thalorin::app::CameraDragControl control = startView();
    control.mouseDown(Vec2i(200, 200));
    control.mouseDrag(Vec2i(200, 200), false, true, false);
    control.mouseDrag(Vec2i(200, 300), false, true, false);
    const auto& camera = control.camera();
    expectNear(camera.getEyePoint(), Vec3f(0, 160, 600), 1e-3f);
    expectNear(camera.getViewDirection(), Vec3f(0, 0, -1), 1e-6f);
}

TEST(CameraDragControl, SwitchingButtonsMidDragDoesNotJump) {
    thalorin::app::CameraDragControl control = startView();
    control.mouseDown(Vec2i(100, 300));
    control.mouseDrag(Vec2i(100, 300), true, false, false);
    control.mouseDrag(Vec2i(150, 320), true, false, false);
    const Vec3f eyeBefore = control.camera().getEyePoint();
    const Vec3f dirBefore = control.camera().getViewDirection();
    // The right button joins in: zoom restarts from the current pose.
    control.mouseDrag(Vec2i(150, 320), true, false, true);
    expectNear(control.camera().getEyePoint(), eyeBefore, 1e-3f);
    expectNear(control.camera().getViewDirection(), dirBefore, 1e-6f);
}

TEST(CameraDragControl, DragWithoutButtonsChangesNothing) {
    thalorin::app::CameraDragControl control = startView();
    control.mouseDown(Vec2i(10, 10));
    control.mouseDrag(Vec2i(300, 300), false, false, false);
    expectNear(control.camera().getEyePoint(), Vec3f(0, 100, 600), 0.0f);
}

TEST(CameraDragControl, TumbleStaysFiniteWhenLookingStraightDown) {
    reef::CameraPersp camera(875, 700, 60.0f, 10.0f, 1000.0f);
    camera.setEyePoint(Vec3f(0, 600, 0));
    camera.setCenterOfInterestPoint(Vec3f(0, 0, 0));
    thalorin::app::CameraDragControl control;
    control.setCurrentCam(camera);
    control.mouseDown(Vec2i(0, 0));
    control.mouseDrag(Vec2i(0, 0), true, false, false);
    control.mouseDrag(Vec2i(40, 60), true, false, false);
    const Vec3f eye = control.camera().getEyePoint();
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
    // The distance to the target is kept: the eye only swings.
    EXPECT_NEAR(eye.length(), 600.0f, 0.5f);
}

TEST(CameraDragControl, RepeatedDolliesStayBetweenTheClipPlanes) {
    // 40 drags of 400 px each way: unbounded, each multiplies the distance by e^0.8 (or its
    // inverse), which overflows a float after about 24 drags.
    const struct {
        const char* name;
        int dx;
        float expected;
    } cases[] = {
        {"away", -400, 900.0f},   // 0.9 of the far clip, 1000
        {"towards", 400, 15.0f},  // 1.5 times the near clip, 10
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thalorin::app::CameraDragControl control = startView();
        for (int drag = 0; drag < 40; ++drag) {
            control.mouseDown(Vec2i(500, 300));
            control.mouseDrag(Vec2i(500, 300), false, false, true);
            control.mouseDrag(Vec2i(500 + c.dx, 300), false, false, true);
        }
        const auto& camera = control.camera();
        EXPECT_FLOAT_EQ(camera.getCenterOfInterest(), c.expected);
        expectNear(camera.getEyePoint(), Vec3f(0, 100, c.expected), 1e-3f);
        expectNear(camera.getCenterOfInterestPoint(), Vec3f(0, 100, 0), 1e-3f);
        // One drag back the other way moves the eye again.
        control.mouseDown(Vec2i(500, 300));
        control.mouseDrag(Vec2i(500, 300), false, false, true);
        control.mouseDrag(Vec2i(500 - c.dx / 4, 300), false, false, true);
        EXPECT_NEAR(control.camera().getCenterOfInterest(), c.expected * std::exp(c.dx / 2000.0f),
                    0.01f * c.expected);
    }
}

// Each notch dollies as a right drag of 50 px would: the distance to the
// centre of interest e^-0.1 times as far per notch away from the user, e^0.1
// per notch towards; held between 15 and 900 as the drag is.
TEST(CameraDragControl, WheelNotchesDollyWithinTheDragsLimits) {
    const struct {
        const char* name;
        std::vector<float> notches;
        float expected;
    } cases[] = {
        {"one notch in", {1}, 600.0f * std::exp(-0.1f)},  // about 542.9
        {"two notches out", {-1, -1}, 600.0f * std::exp(0.2f)},
        {"in and out again", {3, -3}, 600.0f},
        {"half a notch (a precise wheel)", {0.5f}, 600.0f * std::exp(-0.05f)},
        {"far in", std::vector<float>(60, 1.0f), 15.0f},
        {"far out", std::vector<float>(60, -1.0f), 900.0f},
        {"out from the nearest", {50, -1}, 15.0f * std::exp(0.1f)},
        {"not a number", {NAN, INFINITY}, 600.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thalorin::app::CameraDragControl control = startView();
        for (float n : c.notches) {
            control.mouseWheel(n);
        }
        const auto& camera = control.camera();
        EXPECT_NEAR(camera.getCenterOfInterest(), c.expected, 1e-3f);
        expectNear(camera.getEyePoint(), Vec3f(0, 100, c.expected), 1e-3f);
        expectNear(camera.getCenterOfInterestPoint(), Vec3f(0, 100, 0), 1e-3f);
    }
}

// A camera placed past the dolly's limits, as a preset's may be (lush-field's
// stands 1238 from its centre), is not pulled to them by the first notch: it
// dollies in from where it stands, and out no farther.
TEST(CameraDragControl, ACameraPastTheLimitsIsNotPulledToThem) {
    const struct {
        const char* name;
        float distance;
        float notches;
        float expected;
    } cases[] = {
        {"far, one notch in", 1238, 1, 1238 * std::exp(-0.1f)},  // about 1120, not 900
        {"far, one notch out", 1238, -1, 1238},
        {"near, one notch out", 5, -1, 5 * std::exp(0.1f)},  // about 5.5, not 15
        {"near, one notch in", 5, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reef::CameraPersp camera(875, 700, 60.0f, 10.0f, 1000.0f);
        camera.setEyePoint(Vec3f(0, 100, c.distance));
        camera.setCenterOfInterestPoint(Vec3f(0, 100, 0));
        thalorin::app::CameraDragControl control;
        control.setCurrentCam(camera);
        control.mouseWheel(c.notches);
        EXPECT_NEAR(control.camera().getCenterOfInterest(), c.expected, 1e-3f * c.distance);
        expectNear(control.camera().getCenterOfInterestPoint(), Vec3f(0, 100, 0), 1e-2f);
    }
}

// A wheel turn or a new camera during a drag: the drag goes on from there,
// its next move taken as where it starts (as a change of buttons is).
TEST(CameraDragControl, ADragGoesOnFromAWheelTurnOrANewCamera) {
    thalorin::app::CameraDragControl control = startView();
    control.mouseDown(Vec2i(400, 300));
    control.mouseDrag(Vec2i(400, 300), false, false, true);
    control.mouseDrag(Vec2i(500, 300), false, false, true);  // 600 e^-0.2
    control.mouseWheel(2);                                   // e^-0.2 again
    control.mouseDrag(Vec2i(550, 300), false, false, true);
    EXPECT_NEAR(control.camera().getCenterOfInterest(), 600.0f * std::exp(-0.4f), 0.01f);
    control.mouseDrag(Vec2i(600, 300), false, false, true);  // and e^-0.1
    EXPECT_NEAR(control.camera().getCenterOfInterest(), 600.0f * std::exp(-0.5f), 0.01f);

    control.setCurrentCam(startView().camera());
    control.mouseDrag(Vec2i(650, 300), false, false, true);
    EXPECT_NEAR(control.camera().getCenterOfInterest(), 600.0f, 0.01f);
    control.mouseDrag(Vec2i(700, 300), false, false, true);
    EXPECT_NEAR(control.camera().getCenterOfInterest(), 600.0f * std::exp(-0.1f), 0.01f);
}

}  // namespace
