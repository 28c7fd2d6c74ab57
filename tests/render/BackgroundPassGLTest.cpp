// The scene round the model alone: the backdrop's colours and noise corner,
// light 0 where the shaders read it, and the markers, floor and ball where
// the camera sees them.

#include "render/BackgroundPass.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "framework/gl/Texture.h"
#include "framework/image/ChannelT.h"
#include "render/PassState.h"
#include "tests/render/PassGLFixture.h"

namespace thalorin::test {
namespace {

class BackgroundPassGLTest : public PassGLTest {};

// From (0.06, 0.08, 0.1) at the top to (0.17, 0.24, 0.31) at the bottom;
// with the noise texture over its top-left corner when asked, tinted by the
// colour the backdrop left current: white noise shows the bottom's colour.
TEST_F(BackgroundPassGLTest, TheBackdropRunsFromDarkAtTheTopToLightAtTheBottom) {
    reef::Channel8u channel(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            channel.setValue(x, y, 255);
        }
    }
    const reef::gl::Texture noise(channel, reef::gl::Texture::Format());
    const std::array<int, 3> top{15, 20, 26}, bottom{43, 61, 79};
    for (const bool viewTexture : {false, true}) {
        SCOPED_TRACE(viewTexture ? "noise in the corner" : "no noise");
        render::BackgroundOptions options;
        options.viewTexture = viewTexture;
        render::BackgroundPass().drawBackdrop(options, targets, noise);
        // Rows count from the bottom; a row's centre is half a row in, so
        // the ends are within 1/128 of the colours: one unit.
        expectColor(pixel(kPassSize / 2, kPassSize - 1), top, 1);
        expectColor(pixel(kPassSize / 2, 0), bottom, 1);
        expectColor(pixel(2, kPassSize - 1), viewTexture ? bottom : top, 1);
    }
}

// With the model-view the identity, eye coordinates are the light's own.
TEST_F(BackgroundPassGLTest, PlacesLightZeroForTheShaders) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    render::BackgroundPass().placeLight(lights);
    glPopMatrix();
    GLfloat position[4] = {0, 0, 0, 0};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_FLOAT_EQ(position[0], lights.positions[0].x);
    EXPECT_FLOAT_EQ(position[1], lights.positions[0].y);
    EXPECT_FLOAT_EQ(position[2], lights.positions[0].z);
    EXPECT_FLOAT_EQ(position[3], 1);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    glDisable(GL_LIGHT0);
}

// The camera looks at (0, 100, 0) from 500 in front: what stands there covers
// the middle; the floor, at y = 0 and reaching the camera, the bottom rows.
TEST_F(BackgroundPassGLTest, MarkersFloorAndBallStandWhereTheCameraSeesThem) {
    const reef::Vec3f middle(0, 100, 0);
    lights.positions = {middle, reef::Vec3f(0, 100, 1000), reef::Vec3f(0, 100, 1000)};
    lights.colors[0] = reef::Vec3f(1, 0, 0);  // the others stand behind the camera
    const struct {
        const char* name;
        std::function<void(const render::BackgroundPass&)> draw;
        int x, y;
        std::array<int, 3> color;
    } cases[] = {
        {"marker of light 0, in its colour",
         [&](const render::BackgroundPass& pass) { pass.drawLightMarkers(lights); },
         kPassSize / 2,
         kPassSize / 2,
         {255, 0, 0}},
        {"ball, black",
         [&](const render::BackgroundPass& pass) { pass.drawBall(middle); },
         kPassSize / 2,
         kPassSize / 2,
         {0, 0, 0}},
        // The floor's colour (0.2125, 0.1275, 0.054), lighting off.
        {"floor",
         [](const render::BackgroundPass& pass) {
             pass.useFloorMaterial();
             pass.drawFloor();
         },
         kPassSize / 2,
         2,
         {54, 33, 14}},
    };
    const render::BackgroundPass pass;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearOutput(reef::ColorA(1, 1, 1, 1));
        {
            render::PassState scene;
            scene.scene(camera);
            c.draw(pass);
        }
        expectColor(pixel(c.x, c.y), c.color, 1);
    }
}

}  // namespace
}  // namespace thalorin::test
