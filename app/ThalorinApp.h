#pragma once
// The program's application: it owns the anemone model, every render
// resource, the lights, the camera control and the parameter panel, and fixes
// the order of work in setup, update and draw.
//
// Stages that arrive with later work keep their places as named steps:
// the parameter panel, the ambient-occlusion pre-pass, subsurface shading,
// bloom and the debug images.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CameraDragControl.h"
#include "framework/Camera.h"
#include "framework/Exception.h"
#include "framework/app/AppBasic.h"
#include "framework/gl/Fbo.h"
#include "framework/gl/GlslProg.h"
#include "framework/gl/Material.h"
#include "framework/gl/Texture.h"
#include "framework/math/Color.h"
#include "framework/math/Vector.h"
#include "framework/params/CallbackMenu.h"
#include "model/AnemoneModel.h"
#include "panel/ParameterSet.h"
#include "panel/ParameterTable.h"

// A picture of the frame: 8-bit RGB, rows top first.
struct StillImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// Why a still could not be rendered, in one line.
class StillExc : public reef::Exception {
public:
    using reef::Exception::Exception;
};

namespace tweakbar {
class TextOverlay;
}

class ThalorinApp : public reef::app::AppBasic {
public:
    ThalorinApp();
    ~ThalorinApp() override;

    void prepareSettings(Settings* settings) override;
    void setup() override;
    void update() override;
    void draw() override;
    void resize() override;
    // Keeps the session's values as the user preset "last session".
    void shutdown() override;
    void keyDown(reef::app::KeyEvent event) override;
    void fileDrop(reef::app::FileDropEvent event) override;
    void mouseDown(reef::app::MouseEvent event) override;
    void mouseDrag(reef::app::MouseEvent event) override;
    void mouseWheel(reef::app::MouseEvent event) override;

    // A preset file applied at the end of setup; empty for none.
    // `text` is the preset itself when `path` is "-" (standard input, read
    // once already).
    void setStartPreset(std::string path, std::string text = {}) {
        startPresetPath = std::move(path);
        startPresetText = std::move(text);
    }
    // Runs the job instead of the interactive session: a hidden window, the
    // job's clock, and an end when the job is over. Before the launch.
    void setRenderJob(std::shared_ptr<class RenderJob> job);

    // The frame as the window shows it, without the panel, drawn off-screen at
    // width x height with the camera's pose and a lens of that aspect. Throws
    // StillExc when the size is outside 1x1..maxStillSize(), the targets would
    // not fit in memory or the driver cannot render it. Call between frames.
    StillImage renderStill(int width, int height);
    // Throws the StillExc renderStill would throw before drawing: a size
    // outside the driver's range, or targets that would not fit in the memory
    // a still may take (app/StillBudget.h); the line names the largest still
    // of that shape that would.
    void checkStillSize(int width, int height) const;
    // Largest still the driver renders.
    reef::Vec2i maxStillSize() const;

    // --- queries for tests and tools ---
    const thalorin::AnemoneModel& getModel() const { return model; }
    thalorin::AnemoneModel& getModel() { return model; }
    const CameraDragControl& getCameraControl() const { return cameraControl; }
    const reef::Vec3f& getLightPosition(int i) const { return lightPositions[i]; }
    const reef::gl::Fbo& getSceneFbo() const { return sceneFbo; }
    const reef::gl::Fbo& getNormalDepthFbo() const { return normalDepthFbo; }
    const reef::gl::Fbo& getOcclusionFbo() const { return occlusionFbo; }
    const reef::gl::Fbo& getGradientFbo() const { return gradientFbo; }
    const reef::gl::Fbo& getBlurFboA() const { return blurFboA; }
    const reef::gl::Texture& getNoiseTexture() const { return noiseTexture; }
    const reef::params::CallbackMenuRef& getParams() const { return params; }
    bool isHelpShown() const { return helpShown; }
    // Why setup stopped early (the window shows it in place of the scene); empty when it did not.
    const std::string& getSetupFault() const { return setupFault; }
    // Image files setup left out, "normalMaps/x.png: why", one each.
    const std::vector<std::string>& getSkippedImages() const { return skippedImages; }

private:
    // Tests and benchmarks reach the passes and switches through this class.
    friend class ThalorinAppProbe;
    friend class TestReport;

    void createRenderTargets();
    static int windowSamples();
    void recreateWindowSizedTargets();
    void loadResources();
    void renderGradient();
    void updateLights(double t);
    void renderAmbientOcclusion();
    reef::Area modelPrePassArea() const;
    void drawBackground();
    void drawSetupFault();
    void drawModel(const reef::Vec3f& eye);
    void drawModelLit();
    void drawBloom(const reef::Vec3f& eye);
    void drawDebugImages();
    void drawMeshesWithHeights();
    void drawCapsules();
    static const std::vector<std::string>& helpLines();
    void setupParams();
    void setupOutput();
    void setupPresetsAndUndo();
    void addColor();
    void removeColor();

    // Members in the order of their roles; destroyed in reverse.
    CameraDragControl cameraControl;
    reef::CameraPersp startCamera;
    float farPlane = 0.0f;
    reef::params::CallbackMenuRef params;
    // The values the panel binds by address, apart from the model's.
    thalorin::SceneSettings settings;
    reef::gl::GlslProg phongProg;
    reef::gl::Texture noiseTexture;
    reef::gl::Material modelMaterial;
    reef::gl::Material floorMaterial;
    int heightAttribLocation = -1;
    reef::gl::Fbo::Format gradientFormat;
    reef::gl::Fbo gradientFbo;
    thalorin::AnemoneModel model;
    // The panel's entries; declared after the model and the settings they
    // bind, destroyed before them.
    std::unique_ptr<thalorin::ParameterSet> parameterSet;
    // The colour gradient the model is shaded with: the gradient target's
    // colour texture, handed over each update (the model itself holds no GL).
    reef::gl::Texture gradientTexture;
    reef::gl::Fbo sceneFbo, blurFboA, blurFboB;
    reef::gl::GlslProg blurProg;
    reef::gl::GlslProg bumpGradProg;
    reef::gl::Texture currentNormalMap;
    std::vector<reef::gl::Texture> normalMaps, noiseTextures;
    std::vector<std::string> normalMapNames;
    int lastNormalMapIndex = 0;
    reef::gl::GlslProg normalDepthProg;
    reef::gl::Fbo normalDepthFbo;
    reef::gl::Fbo::Format ambientFormat;
    reef::gl::Fbo occlusionFbo;
    reef::gl::GlslProg sssProg, ssaoProg;
    std::array<reef::Vec3f, 3> lightPositions{};
    std::array<reef::Vec3f, 3> lightColors{};
    // Set while a still is drawn: the panel and the overlays stay out of it.
    bool drawingStill = false;
    // Where the last pre-pass drew; none after the targets were made, when
    // all of them must be cleared.
    std::optional<reef::Area> lastPrePassArea;
    // The keys and mouse actions, over the scene; F1 or h toggles it.
    bool helpShown = false;
    std::string setupFault;
    std::vector<std::string> skippedImages;
    // The notice naming the skipped images stays until the first key or mouse press.
    bool skippedImagesNoticed = false;
    // What the model's last rebuild held to its limits, shown for a few seconds.
    uint64_t rebuildsSeen = 0;
    std::string heldNotice;
    double heldNoticeEnd = 0;
    std::string startPresetPath;
    std::string startPresetText;
    std::unique_ptr<class PresetsAndUndo> presetsAndUndo;
    std::unique_ptr<class OutputActions> output;
    std::shared_ptr<class RenderJob> renderJob;
    std::unique_ptr<tweakbar::TextOverlay> overlay;
    // Test-only, off without its environment variables; reads the members
    // above, so it goes first.
    std::unique_ptr<class TestReport> testReport;
};
