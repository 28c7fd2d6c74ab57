#pragma once
// The program's application: the wiring. It holds the launch settings, the
// anemone model, the renderer (render/Renderer.h), the camera control, the
// parameter panel with its presets and output, and the overlays, and fixes
// the order of work in setup, update and draw and what input does. Tests and
// tools reach the parts through the public accessors below.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CameraDragControl.h"
#include "app/Overlays.h"
#include "framework/Camera.h"
#include "framework/app/AppBasic.h"
#include "framework/math/Vector.h"
#include "framework/params/CallbackMenu.h"
#include "model/AnemoneModel.h"
#include "panel/ExploreEntries.h"
#include "panel/ParameterSet.h"
#include "parameters/ParameterTable.h"
#include "render/Renderer.h"
#include "render/StillImage.h"

class OutputActions;
class PresetsAndUndo;
class RenderJob;
class SessionRecorder;
class TestReport;
class VariationGallery;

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
    // Applied at the end of setup after the start preset, in this order: the
    // random look of `seed`, then each "LABEL=VALUE" setting (the command
    // line's --random and --set).
    void setStartLook(std::optional<int32_t> seed, std::vector<std::string> settings) {
        startSeed = seed;
        startSettings = std::move(settings);
    }
    // Runs the job instead of the interactive session: a hidden window, the
    // job's clock, and an end when the job is over. Before the launch.
    void setRenderJob(std::shared_ptr<RenderJob> job);

    // The work of an update without the frame: the model moves on to the
    // clock's time. A render job steps with it through the frames it does
    // not write. Only after a setup that made the panel.
    void advanceSimulation();

    // What the window's frame is drawn from now: the model, the camera, and
    // the lights where the clock of the last update puts them.
    thalorin::FrameInputs frameInputs();
    // The frame as the window shows it, without the panel and overlays, drawn
    // off-screen at width x height (Renderer::renderStill). Throws StillExc
    // when the size is outside 1x1..maxStillSize(), the targets would not fit
    // in memory or the driver cannot render it. Call between frames.
    thalorin::StillImage renderStill(int width, int height);
    // Throws the StillExc renderStill would throw before drawing
    // (Renderer::checkStillSize).
    void checkStillSize(int width, int height) const { renderer.checkStillSize(width, height); }
    // Largest still the driver renders.
    reef::Vec2i maxStillSize() const { return thalorin::Renderer::maxStillSize(); }

    // The panel's "Add color" and "Remove color" buttons.
    void addColor();
    void removeColor();

    // --- the parts, for tests and tools ---
    const thalorin::AnemoneModel& getModel() const { return model; }
    thalorin::AnemoneModel& getModel() { return model; }
    const CameraDragControl& getCameraControl() const { return cameraControl; }
    CameraDragControl& getCameraControl() { return cameraControl; }
    const thalorin::Renderer& getRenderer() const { return renderer; }
    thalorin::Renderer& getRenderer() { return renderer; }
    thalorin::SceneSettings& getSceneSettings() { return settings; }
    const reef::params::CallbackMenuRef& getParams() const { return params; }
    // The panel's entries, the presets and undo, and the "Output" group; null
    // until setup made them (never, when it stopped early).
    thalorin::ParameterSet* getParameterSet() const { return parameterSet.get(); }
    PresetsAndUndo* getPresetsAndUndo() const { return presetsAndUndo.get(); }
    OutputActions* getOutput() const { return output.get(); }
    // "Record" and the key R; null until setup made it.
    SessionRecorder* getRecorder() const { return recorder.get(); }
    // Starts recording the window's frames, or ends the recording and writes its files.
    void toggleRecording();
    // The "Explore" group; null until setup made it.
    thalorin::ExploreEntries* getExplore() const { return explore.get(); }
    // The grid of variations ("v"); null until setup made it.
    VariationGallery* getGallery() const { return gallery.get(); }
    const Overlays& getOverlays() const { return overlays; }
    bool isHelpShown() const { return overlays.isHelpShown(); }
    // Why setup stopped early (the window shows it in place of the scene); empty when it did not.
    const std::string& getSetupFault() const { return setupFault; }
    // Image files setup left out, "normalMaps/x.png: why", one each.
    const std::vector<std::string>& getSkippedImages() const { return skippedImages; }

private:
    // Makes `camera` the view with its own field of view and the window's aspect.
    void useCameraWithWindowLens(reef::CameraPersp camera);
    // Says so in the notice when the frame's camera stops showing any of the
    // model, once each time.
    void noteModelOutOfView(const thalorin::FrameInputs& frame);
    void loadResources();
    void setupParams();
    void setupOutput();
    void setupPresetsAndUndo();
    // The defaults taken once every entry is in the panel, then the start preset.
    void startSession();

    // Members in the order of their roles; destroyed in reverse.
    CameraDragControl cameraControl;
    reef::CameraPersp startCamera;
    reef::params::CallbackMenuRef params;
    // The values the panel binds by address, apart from the model's and the
    // renderer's options.
    thalorin::SceneSettings settings;
    // Every GL object of the frame; goes before the window and its context.
    thalorin::Renderer renderer;
    thalorin::AnemoneModel model;
    // The panel's entries; declared after the model, the settings and the
    // renderer whose values they bind, destroyed before them.
    std::unique_ptr<thalorin::ParameterSet> parameterSet;
    // The clock at the last update: the model's time and the lights'.
    double frameTime = 0;
    // The last frame showed nothing of the model.
    bool modelOutOfView = false;
    std::string setupFault;
    std::vector<std::string> skippedImages;
    std::string startPresetPath;
    std::string startPresetText;
    std::optional<int32_t> startSeed;
    std::vector<std::string> startSettings;
    // Applies looks to the parameter set, which it must not outlive.
    std::unique_ptr<thalorin::ExploreEntries> explore;
    // Holds GL textures and refers to the renderer, the parameter set and the
    // explore group: declared after them, destroyed before.
    std::unique_ptr<VariationGallery> gallery;
    std::unique_ptr<PresetsAndUndo> presetsAndUndo;
    std::unique_ptr<OutputActions> output;
    // Tells its outcome through the output's notice: declared after it,
    // destroyed before.
    std::unique_ptr<SessionRecorder> recorder;
    std::shared_ptr<RenderJob> renderJob;
    Overlays overlays;
    // Test-only, off without its environment variables; reads the members
    // above, so it goes first.
    std::unique_ptr<TestReport> testReport;
};
