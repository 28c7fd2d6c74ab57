#pragma once
// Reaches into a running ThalorinApp for the GL tests and the benchmarks: its
// switches, render targets, programs and single passes. Holds a reference: the
// application must outlive the probe.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/OutputActions.h"
#include "app/PresetsAndUndo.h"
#include "app/ThalorinApp.h"
#include "framework/gl/Fbo.h"
#include "framework/gl/GlslProg.h"

class ThalorinAppProbe {
public:
    explicit ThalorinAppProbe(ThalorinApp& app) : app_(app) {}

    // --- panel switches ---
    bool& useSss() { return app_.settings.useSss; }
    bool& viewBloom() { return app_.settings.viewBloom; }
    bool& viewDepthTexture() { return app_.settings.viewDepthTexture; }
    bool& viewNormalDepth() { return app_.settings.viewNormalDepth; }
    bool& viewTexture() { return app_.settings.viewTexture; }
    bool& viewCapsules() { return app_.settings.viewCapsules; }
    bool& bumpMapping() { return app_.settings.bumpMapping; }
    bool& animation() { return app_.settings.animation; }
    float& ssaoDarkness() { return app_.settings.ssaoDarkness; }
    int32_t& normalMapSelection() { return app_.settings.normalMapSelection; }
    size_t normalMapCount() const { return app_.normalMaps.size(); }
    thalorin::AnemoneModel& model() { return app_.model; }
    const std::vector<std::string>& normalMapNames() const { return app_.normalMapNames; }
    // The panel's "Add color" and "Remove color" buttons.
    void addColor() { app_.addColor(); }
    void removeColor() { app_.removeColor(); }

    // --- render targets and programs ---
    const reef::gl::Fbo& sceneFbo() const { return app_.sceneFbo; }
    const reef::gl::Fbo& blurFboA() const { return app_.blurFboA; }
    const reef::gl::Fbo& blurFboB() const { return app_.blurFboB; }
    const reef::gl::Fbo& normalDepthFbo() const { return app_.normalDepthFbo; }
    const reef::gl::Fbo& occlusionFbo() const { return app_.occlusionFbo; }
    reef::gl::GlslProg& normalDepthProg() { return app_.normalDepthProg; }
    reef::gl::GlslProg& ssaoProg() { return app_.ssaoProg; }
    const std::vector<reef::gl::Texture>& noiseTextures() const { return app_.noiseTextures; }

    // --- scene state ---
    const thalorin::SceneSettings& settings() const { return app_.settings; }
    reef::Vec2i windowSize() const { return app_.getWindowSize(); }
    float farPlane() const { return app_.farPlane; }
    reef::CameraPersp camera() const { return app_.cameraControl.getCamera(); }
    void setCamera(const reef::CameraPersp& camera) { app_.cameraControl.setCurrentCam(camera); }
    // Positions and colours of the three lights, as of the last updateLights().
    void updateLights(double t) { app_.updateLights(t); }
    std::array<reef::Vec3f, 3>& lightPositions() { return app_.lightPositions; }
    std::array<reef::Vec3f, 3>& lightColors() { return app_.lightColors; }
    // An empty handle hides the panel: draw() skips it.
    reef::params::CallbackMenuRef& params() { return app_.params; }
    thalorin::ParameterSet& parameterSet() { return *app_.parameterSet; }
    PresetsAndUndo& presetsAndUndo() { return *app_.presetsAndUndo; }
    OutputActions& output() { return *app_.output; }

    const reef::gl::Material& floorMaterial() const { return app_.floorMaterial; }
    // The lines of the help box (F1, h).
    static const std::vector<std::string>& helpLines() { return ThalorinApp::helpLines(); }

    // --- passes ---
    void renderGradient() { app_.renderGradient(); }
    void drawBackground() { app_.drawBackground(); }
    void renderAmbientOcclusion() { app_.renderAmbientOcclusion(); }
    reef::Area modelPrePassArea() const { return app_.modelPrePassArea(); }
    // Where the last pre-pass drew; reset, the next one clears everything.
    std::optional<reef::Area>& lastPrePassArea() { return app_.lastPrePassArea; }
    void drawModel(const reef::Vec3f& eye) { app_.drawModel(eye); }
    void drawModelLit() { app_.drawModelLit(); }
    void drawBloom(const reef::Vec3f& eye) { app_.drawBloom(eye); }
    void drawDebugImages() { app_.drawDebugImages(); }

private:
    ThalorinApp& app_;
};

// Takes a program out of the application for the scope, so that the stage
// using it is skipped; puts it back on destruction.
class ProgramRemoval {
public:
    explicit ProgramRemoval(reef::gl::GlslProg& slot) : slot_(slot), kept_(std::move(slot)) {
        slot_ = reef::gl::GlslProg();
    }
    ~ProgramRemoval() { slot_ = std::move(kept_); }
    ProgramRemoval(const ProgramRemoval&) = delete;
    ProgramRemoval& operator=(const ProgramRemoval&) = delete;

private:
    reef::gl::GlslProg& slot_;
    reef::gl::GlslProg kept_;
};
