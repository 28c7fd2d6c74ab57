// Where a box shows in an image: the projection of its corners with a pixel
// to spare, the whole image when it reaches behind the eye, nothing when it
// is empty or out of sight.

#include "render/ScreenBounds.h"

#include <gtest/gtest.h>

namespace {

using reef::Area;
using reef::Vec3f;

reef::CameraPersp startCamera() {
    reef::CameraPersp camera(800, 600, 60.0f, 10.0f, 1000.0f);
    camera.setEyePoint(Vec3f(0, 0, 500));
    camera.setCenterOfInterestPoint(Vec3f(0, 0, 0));
    return camera;
}

thalorin::render::Box boxOf(std::vector<Vec3f> points) {
    thalorin::render::Box box;
    box.add(points);
    return box;
}

TEST(ScreenBounds, ABoxInFrontCoversItsProjectionAndAPixelMore) {
    // Half the vertical field at 500 units is 500 * tan(30°) = 288.7 units,
    // 300 pixels: a unit is 1.039 pixels at the box's depth.
    const Area area = thalorin::render::projectedBounds(boxOf({{-10, -10, 0}, {10, 10, 0}}),
                                                        startCamera(), 800, 600);
    EXPECT_EQ(area, Area(388, 288, 412, 312));
}

TEST(ScreenBounds, EdgeCases) {
    const reef::CameraPersp camera = startCamera();
    const struct {
        const char* what;
        thalorin::render::Box box;
        Area area;
    } cases[] = {
        {"no points", thalorin::render::Box(), Area()},
        {"reaching behind the eye", boxOf({{0, 0, 0}, {0, 0, 600}}), Area(0, 0, 800, 600)},
        {"at the eye", boxOf({{0, 0, 500}}), Area(0, 0, 800, 600)},
        {"wider than the view", boxOf({{-1e4f, -1, 0}, {1e4f, 1, 0}}), Area(0, 297, 800, 303)},
        {"off to the side", boxOf({{2000, 0, 0}, {2100, 10, 0}}), Area()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thalorin::render::projectedBounds(c.box, camera, 800, 600), c.area) << c.what;
    }
    EXPECT_EQ(thalorin::render::projectedBounds(boxOf({{0, 0, 0}}), camera, 0, 600), Area());
}

}  // namespace
