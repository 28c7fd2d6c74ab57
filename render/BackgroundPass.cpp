/*
 * Draws the scene around the model with immediate-mode fixed-function calls that save and restore
 * nothing, so the caller sets the matrices and the call order.
 */
#include "render/BackgroundPass.h"

#include <epoxy/gl.h>

#include "framework/gl/Draw.h"
#include "framework/gl/Light.h"

namespace thalorin::render {

using reef::Vec3f;

void BackgroundPass::drawBackdrop(const BackgroundOptions& options, const RenderTargets& targets,
                                  const reef::gl::Texture& noise) const {
    const float w = static_cast<float>(targets.width());
    const float h = static_cast<float>(targets.height());
    // The two vertices at y 0 take the dark colour and the two at y h the lighter one; GL blends
    // between them down the quad.
    glBegin(GL_QUADS);
    glColor3f(0.06f, 0.08f, 0.1f);
    glVertex2f(0, 0);
    glVertex2f(w, 0);
    glColor3f(0.17f, 0.24f, 0.31f);
    glVertex2f(w, h);
    glVertex2f(0, h);
    glEnd();
    if (options.viewTexture && noise) {
        reef::gl::drawTexture(noise);
    }
}

void BackgroundPass::placeLight(const LightRig& lights) const {
    // Only the rig's first position becomes a GL light, though three markers are drawn.
    reef::gl::Light light(reef::gl::Light::POINT, 0);
    light.setAmbient(reef::Color(0, 0, 0));
    light.setDiffuse(reef::Color(1, 1, 1));
    light.setSpecular(reef::Color(1, 1, 1));
    light.setPosition(lights.positions[0]);
    light.enable();
}

void BackgroundPass::drawLightMarkers(const LightRig& lights) const {
    // The rig needs at least three positions and three colours.
    for (int i = 0; i < 3; ++i) {
        const Vec3f& c = lights.colors[i];
        glColor4f(c.x, c.y, c.z, 1.0f);
        reef::gl::drawSphere(lights.positions[i], 10.0f, 12);
    }
}

void BackgroundPass::useFloorMaterial() const {
    floorMaterial_.apply();
}

void BackgroundPass::drawFloor() const {
    // The same brown as the floor material's ambient term.
    glColor4f(0.2125f, 0.1275f, 0.054f, 1.0f);
    reef::gl::drawCube(Vec3f(0, 0, 0), Vec3f(1000, 1, 1000));
}

void BackgroundPass::drawBall(const reef::Vec3f& position) const {
    glColor4f(0, 0, 0, 1);
    reef::gl::drawSphere(position, 30.0f, 30);
}

}  // namespace thalorin::render
