// The frame: background, camera, light markers, the anemone, the floor, the
// ball and the overlays, with every state the scene switches on switched off
// again before the panel draws.

#include <epoxy/gl.h>

#include <algorithm>
#include <sstream>
#include <utility>

#include "app/OutputActions.h"
#include "app/ThalorinApp.h"
#include "framework/gl/Draw.h"
#include "framework/gl/Light.h"
#include "framework/gl/State.h"
#include "render/ModelDebugView.h"
#include "tweakbar/TextOverlay.h"

using reef::Vec3f;
using reef::gl::GlslProg;

void ThalorinApp::draw() {
    if (!setupFault.empty()) {
        drawSetupFault();
        return;
    }
    // The background quad covers every pixel with opaque colour: a colour
    // clear before it would be work thrown away.
    reef::gl::clearDepth();
    drawBackground();
    if (settings.viewTexture && noiseTexture) {
        reef::gl::drawTexture(noiseTexture);
    }

    const reef::CameraPersp camera = cameraControl.getCamera();
    const Vec3f eye = camera.getEyePoint();
    reef::gl::pushMatrices();
    reef::gl::setCameraMatrices(camera);

    glEnable(GL_CULL_FACE);
    reef::gl::setDepthTest(true);
    reef::gl::setDepthWrite(true);

    // The light's position is set under the camera's modelview, so GL keeps
    // it in eye coordinates. Lighting stays off: shaders read this state.
    reef::gl::Light light(reef::gl::Light::POINT, 0);
    light.setAmbient(reef::Color(0, 0, 0));
    light.setDiffuse(reef::Color(1, 1, 1));
    light.setSpecular(reef::Color(1, 1, 1));
    light.setPosition(lightPositions[0]);
    light.enable();

    for (int i = 0; i < 3; ++i) {
        glColor4f(lightColors[i].x, lightColors[i].y, lightColors[i].z, 1.0f);
        reef::gl::drawSphere(lightPositions[i], 10.0f, 12);
    }

    if (settings.viewBloom) {
        drawBloom(eye);
    } else {
        drawModel(eye);
    }

    floorMaterial.apply();
    glColor4f(0.2125f, 0.1275f, 0.054f, 1.0f);
    reef::gl::drawCube(Vec3f(0, 0, 0), Vec3f(1000, 1, 1000));

    thalorin::drawModelDebug(model);

    glColor4f(0, 0, 0, 1);
    reef::gl::drawSphere(model.ballPosition, 30.0f, 30);
    if (settings.viewCapsules) {
        drawCapsules();
    }

    reef::gl::setDepthWrite(false);
    reef::gl::setDepthTest(false);
    glDisable(GL_CULL_FACE);
    reef::gl::popMatrices();

    drawDebugImages();
    if (drawingStill) {
        return;
    }
    if (params) {
        params->draw();
    }
    if (overlay && output) {
        overlay->draw(getWindowWidth(), getWindowHeight(), output->notice(),
                      tweakbar::TextOverlay::Place::BottomRight);
    }
    if (overlay) {
        std::vector<std::string> lines;
        if (!skippedImagesNoticed) {
            for (const std::string& line : skippedImages) {
                lines.push_back("Skipped image " + line);
            }
        }
        if (!heldNotice.empty() && getElapsedSeconds() < heldNoticeEnd) {
            lines.push_back(heldNotice);
        }
        overlay->draw(getWindowWidth(), getWindowHeight(), lines,
                      tweakbar::TextOverlay::Place::TopRight);
    }
    if (overlay && helpShown) {
        overlay->draw(getWindowWidth(), getWindowHeight(), helpLines(),
                      tweakbar::TextOverlay::Place::Centre);
    }
}

const std::vector<std::string>& ThalorinApp::helpLines() {
    static const std::vector<std::string> lines = [] {
        const std::pair<std::string, std::string> entries[] = {
            {"left drag", "orbit the camera"},
            {"middle drag", "pan"},
            {"right drag, wheel", "dolly in and out"},
            {"Home", "back to the start view"},
            {"Space", "throw the ball"},
            {"f", "full screen on and off"},
            {"u", "one model update"},
            {"Ctrl+Z", "undo a change of the panel"},
            {"Ctrl+Shift+Z, Ctrl+Y", "redo"},
            {"a preset file", "drop it on the window to load it"},
            {"Output (panel)", "export the mesh, save a screenshot"},
            {"F1, h", "this help on and off"},
            {"Escape", "quit"},
        };
        // The font has one width for every character: the second column
        // starts three places after the longest key.
        size_t keyWidth = 0;
        for (const auto& [key, action] : entries) {
            keyWidth = std::max(keyWidth, key.size());
        }
        std::vector<std::string> result = {"Keys and mouse", ""};
        for (const auto& [key, action] : entries) {
            result.push_back(key + std::string(keyWidth + 3 - key.size(), ' ') + action);
        }
        return result;
    }();
    return lines;
}

// In place of the scene when setup stopped: the reason on a plain background, so that the
// window says what the terminal said.
void ThalorinApp::drawSetupFault() {
    reef::gl::clear(reef::ColorA(0.15f, 0.15f, 0.15f, 1.0f), true);
    if (!overlay) {
        return;
    }
    std::vector<std::string> lines = {"Could not load and compile resource:"};
    // A compiler's log may run to many lines: the first ones say what is wrong.
    constexpr size_t kMostLines = 20;
    std::istringstream text(setupFault);
    for (std::string line; std::getline(text, line) && lines.size() <= kMostLines;) {
        lines.push_back(line);
    }
    lines.push_back("");
    lines.push_back("Escape quits.");
    overlay->draw(getWindowWidth(), getWindowHeight(), lines, tweakbar::TextOverlay::Place::Centre);
}

void ThalorinApp::drawBackground() {
    const float w = static_cast<float>(getWindowWidth());
    const float h = static_cast<float>(getWindowHeight());
    glBegin(GL_QUADS);
    glColor3f(0.06f, 0.08f, 0.1f);
    glVertex2f(0, 0);
    glVertex2f(w, 0);
    glColor3f(0.17f, 0.24f, 0.31f);
    glVertex2f(w, h);
    glVertex2f(0, h);
    glEnd();
}

void ThalorinApp::drawModelLit() {
    const GlslProg& prog = settings.bumpMapping ? bumpGradProg : phongProg;
    const bool useHeights = prog && heightAttribLocation >= 0;
    if (prog) {
        prog.bind();
        prog.uniform("tex0", 0);
        prog.uniform("tex1", 1);
        if (settings.bumpMapping) {
            prog.uniform("tex2", 2);
        }
        prog.uniform("texAlpha", settings.textureAlpha);
        if (!settings.bumpMapping) {
            prog.uniform("numLights", 3);
        }
    }

    if (noiseTexture) {
        noiseTexture.bind(0);
    }
    if (gradientTexture) {
        gradientTexture.bind(1);
    }
    if (settings.bumpMapping && currentNormalMap) {
        currentNormalMap.bind(2);
    }
    modelMaterial.apply();

    if (useHeights) {
        glEnableVertexAttribArray(static_cast<GLuint>(heightAttribLocation));
    }
    drawMeshesWithHeights();

    if (settings.bumpMapping && currentNormalMap) {
        currentNormalMap.unbind(2);
    }
    if (gradientTexture) {
        gradientTexture.unbind(1);
    }
    if (noiseTexture) {
        noiseTexture.unbind(0);
    }
    if (prog) {
        GlslProg::unbind();
        if (useHeights) {
            glDisableVertexAttribArray(static_cast<GLuint>(heightAttribLocation));
        }
    }
}

// Draws the body and the tentacles with their height arrays as "in_height"
// (when a program with that attribute is bound and the array is enabled).
void ThalorinApp::drawMeshesWithHeights() {
    const auto location = static_cast<GLuint>(heightAttribLocation);
    const bool heights = heightAttribLocation >= 0;
    if (heights) {
        glVertexAttribPointer(location, 1, GL_FLOAT, GL_FALSE, 0, model.bodyHeights.data());
    }
    if (model.viewModel) {
        reef::gl::drawMesh(model.getBodyMesh());
    }
    if (heights) {
        glVertexAttribPointer(location, 1, GL_FLOAT, GL_FALSE, 0, model.tentacleHeights.data());
    }
    if (model.viewHair) {
        reef::gl::drawMesh(model.getTentacleMesh());
    }
}

// Every link of every chain as its capsule, in the current colour (the ball's
// black).
void ThalorinApp::drawCapsules() {
    for (const thalorin::TentacleChain& chain : model.getTentacleChains()) {
        const float radius = chain.getRadius();
        const float height = chain.getHeight();
        for (size_t k = 0; k < chain.linkCount(); ++k) {
            reef::gl::pushModelView();
            reef::gl::multiplyModelView(chain.linkMatrix(k));
            reef::gl::drawSphere(Vec3f(0, -height / 2, 0), radius, 12);
            reef::gl::drawSphere(Vec3f(0, height / 2, 0), radius, 12);
            reef::gl::translate(Vec3f(0, -height / 2, 0));
            reef::gl::drawCylinder(radius, radius, height, 12, 1);
            reef::gl::popModelView();
        }
    }
}
