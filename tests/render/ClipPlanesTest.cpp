// The lens's planes follow the model: the far plane 1% past the box's
// farthest corner along the view and never nearer than 1000, the near plane
// 10 or a hundredth of the far one; and a box wholly out of the view is told.

#include "render/ClipPlanes.h"

#include <gtest/gtest.h>

namespace {

using reef::Vec3f;

thalorin::render::Box boxOf(Vec3f lo, Vec3f hi) {
    thalorin::render::Box box;
    box.add({lo, hi});
    return box;
}

TEST(ClipPlanes, TheFarPlaneReachesPastTheModel) {
    const Vec3f ahead(0, 0, -1);
    const struct {
        const char* name;
        thalorin::render::Box box;
        Vec3f eye, direction;
        float nearClip, farClip;
    } cases[] = {
        // The start view's eye (0, 100, 600) and a model reaching 300 from the
        // axis: its far side is 900 away, 909 with the margin.
        {"the start view", boxOf({-300, 0, -300}, {300, 400, 300}), {0, 100, 600}, ahead, 10, 1000},
        // 2000 away and 100 deep: 2100, and 21 more.
        {"a camera far away",
         boxOf({-100, -100, -100}, {100, 100, 100}),
         {0, 0, 2000},
         ahead,
         21.21f,
         2121},
        // The view direction need not be of unit length.
        {"a long direction",
         boxOf({-100, -100, -100}, {100, 100, 100}),
         {0, 0, 2000},
         {0, 0, -7},
         21.21f,
         2121},
        // Looking down at 45 degrees from (0, 1000, 1000): the corner (0, 0, -500)
        // is (1000 + 1500) / sqrt(2) = 1767.8 along the view.
        {"looking down",
         boxOf({0, 0, -500}, {0, 0, 0}),
         {0, 1000, 1000},
         {0, -1, -1},
         17.855f,
         1785.5f},
        {"the eye inside a large model",
         boxOf({-5000, -5000, -5000}, {5000, 5000, 5000}),
         {0, 0, 0},
         ahead,
         50.5f,
         5050},
        {"the model behind the eye",
         boxOf({-10, -10, 100}, {10, 10, 200}),
         {0, 0, 0},
         ahead,
         10,
         1000},
        {"no model", thalorin::render::Box(), {0, 0, 5000}, ahead, 10, 1000},
        {"no direction", boxOf({0, 0, 0}, {1, 1, 1}), {0, 0, 5000}, {0, 0, 0}, 10, 1000},
        // Past 1e18 the projection would leave the float range.
        {"a camera out of reach", boxOf({0, 0, 0}, {1, 1, 1}), {0, 0, 1e19f}, ahead, 1e16f, 1e18f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const thalorin::render::ClipPlanes planes =
            thalorin::render::clipPlanesFor(c.box, c.eye, c.direction);
        EXPECT_NEAR(planes.nearClip, c.nearClip, 1e-4f * c.nearClip);
        EXPECT_NEAR(planes.farClip, c.farClip, 1e-4f * c.farClip);
    }
}

// The planes are set on a copy of the camera; its lens is otherwise the same.
TEST(ClipPlanes, TheCameraKeepsItsLens) {
    reef::CameraPersp camera(875, 700, 40.0f, 10.0f, 1000.0f);
    camera.setEyePoint(Vec3f(0, 0, 2000));
    camera.setCenterOfInterestPoint(Vec3f(0, 0, 0));
    const reef::CameraPersp planed =
        thalorin::render::withClipPlanesFor(boxOf({-100, -100, -100}, {100, 100, 100}), camera);
    EXPECT_FLOAT_EQ(planed.getFov(), 40.0f);
    EXPECT_FLOAT_EQ(planed.getAspectRatio(), 875.0f / 700.0f);
    EXPECT_EQ(planed.getEyePoint(), camera.getEyePoint());
    EXPECT_NEAR(planed.getFarClip(), 2121.0f, 0.1f);
    EXPECT_FLOAT_EQ(camera.getFarClip(), 1000.0f);
}

TEST(ClipPlanes, ABoxWhollyOutOfViewIsTold) {
    // The start view: eye (0, 100, 600) looking at (0, 100, 0), 60 degrees
    // high, 875 / 700 wide; at z = 0 the view reaches 346 up and 433 across.
    reef::CameraPersp camera(875, 700, 60.0f, 10.0f, 1000.0f);
    camera.setEyePoint(Vec3f(0, 100, 600));
    camera.setCenterOfInterestPoint(Vec3f(0, 100, 0));
    const struct {
        const char* name;
        thalorin::render::Box box;
        bool out;
    } cases[] = {
        {"in front", boxOf({-100, 0, -100}, {100, 200, 100}), false},
        {"across the left edge", boxOf({-500, 0, 0}, {-400, 10, 10}), false},
        {"wholly left", boxOf({-900, 0, 0}, {-500, 10, 10}), true},
        {"wholly above", boxOf({0, 500, 0}, {10, 900, 10}), true},
        {"behind the eye", boxOf({-100, 0, 700}, {100, 200, 800}), true},
        {"around the eye", boxOf({-100, 0, 500}, {100, 200, 700}), false},
        {"past the far plane", boxOf({-10, 90, -2000}, {10, 110, -1500}), true},
        {"no box", thalorin::render::Box(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(thalorin::render::outOfView(c.box, camera), c.out);
    }
}

}  // namespace
