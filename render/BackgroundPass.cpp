// The scene round the model: the backdrop (a vertical gradient quad over the
// whole target, and the noise texture in its corner when
// BackgroundOptions::viewTexture), the light for the shaders and its markers,
// the floor and the ball. The backdrop draws under the window matrices; the
// rest under the scene camera with culling and depth on (render/Renderer.cpp).
// All of it in fixed-function colour, no program.

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"
#include "framework/gl/Light.h"
#include "render/Renderer.h"

namespace thalorin {

using reef::Vec3f;

void Renderer::drawBackground(const RenderTargets& targets) {
    const float w = static_cast<float>(targets.width());
    const float h = static_cast<float>(targets.height());
    glBegin(GL_QUADS);
    glColor3f(0.06f, 0.08f, 0.1f);
    glVertex2f(0, 0);
    glVertex2f(w, 0);
    glColor3f(0.17f, 0.24f, 0.31f);
    glVertex2f(w, h);
    glVertex2f(0, h);
    glEnd();
    if (options_.background.viewTexture && noiseTexture_) {
        reef::gl::drawTexture(noiseTexture_);
    }
}

// The light's position is set under the camera's modelview, so GL keeps it
// in eye coordinates. Lighting stays off: shaders read this state.
void Renderer::placeLight(const LightRig& lights) {
    reef::gl::Light light(reef::gl::Light::POINT, 0);
    light.setAmbient(reef::Color(0, 0, 0));
    light.setDiffuse(reef::Color(1, 1, 1));
    light.setSpecular(reef::Color(1, 1, 1));
    light.setPosition(lights.positions[0]);
    light.enable();
}

void Renderer::drawLightMarkers(const LightRig& lights) {
    for (int i = 0; i < 3; ++i) {
        const Vec3f& c = lights.colors[i];
        glColor4f(c.x, c.y, c.z, 1.0f);
        reef::gl::drawSphere(lights.positions[i], 10.0f, 12);
    }
}

void Renderer::drawFloor() {
    floorMaterial_.apply();
    glColor4f(0.2125f, 0.1275f, 0.054f, 1.0f);
    reef::gl::drawCube(Vec3f(0, 0, 0), Vec3f(1000, 1, 1000));
}

void Renderer::drawBall(const AnemoneModel& model) {
    glColor4f(0, 0, 0, 1);
    reef::gl::drawSphere(model.ballPosition, 30.0f, 30);
}

}  // namespace thalorin
