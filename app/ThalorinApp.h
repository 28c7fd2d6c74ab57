#pragma once
// The program's application: the wiring. It holds the launch settings, the
// anemone model, the renderer (render/Renderer.h), the view of the scene
// (app/SceneView.h), the parameter panel with its groups (app/PanelGroups.h),
// and the overlays, and fixes the order of work in setup, update and draw and
// what input does. Tests and tools reach the parts through the public
// accessors below.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CameraDragControl.h"
#include "app/Overlays.h"
#include "app/PanelGroups.h"
#include "app/Scene.h"
#include "app/SceneView.h"
#include "app/StartLook.h"
#include "framework/Camera.h"
#include "framework/app/AppBasic.h"
#include "framework/math/Vector.h"
#include "framework/params/CallbackMenu.h"
#include "model/AnemoneModel.h"
#include "panel/ExploreEntries.h"
#include "panel/ParameterSet.h"
#include "parameters/LookSettings.h"
#include "render/Lights.h"
#include "render/Renderer.h"
#include "render/StillImage.h"

namespace thalorin::app {

class RenderJob;
class TestReport;

class ThalorinApp : public reef::app::AppBasic, public Scene {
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

    // The look applied at the end of setup (app/StartLook.h).
    void setStartPreset(std::string path, std::string text = {}) {
        startLook_.setPreset(std::move(path), std::move(text));
    }
    void setStartLook(std::optional<int32_t> seed, std::vector<std::string> settings) {
        startLook_.setLook(seed, std::move(settings));
    }
    // Runs the job instead of the interactive session: a hidden window, the
    // job's clock, and an end when the job is over. Before the launch.
    void setRenderJob(std::shared_ptr<RenderJob> job);

    // With --frame: the first still frames the model for its own size
    // (SceneView::frame) before it is drawn. Before the launch.
    void setFrameFirstStill(bool frame) { frameFirstStill_ = frame; }

    // A render job steps with it through the frames it does not write. Only
    // after a setup that made the panel.
    void advanceSimulation() override;
    bool isSetUp() const override { return params_ != nullptr; }
    thalorin::model::ModelPose modelPose() const override { return model_.pose(); }
    void showPose(const thalorin::model::ModelPose& pose,
                  const thalorin::render::LightRig& lights) override;
    void restartSimulation() override;
    thalorin::render::LightRig lightsAt(double time) const override;

    // What the window's frame is drawn from now: the model, the camera, and
    // the lights where the clock of the last update puts them.
    thalorin::render::FrameInputs frameInputs();
    // Without the panel and overlays (Renderer::renderStill). Throws StillExc
    // when the size is outside 1x1..maxStillSize(), the targets would not fit
    // in memory or the driver cannot render it. Call between frames.
    thalorin::render::StillImage renderStill(int width, int height) override;
    // Renderer::checkStillSize.
    void checkStillSize(int width, int height) const override {
        renderer_.checkStillSize(width, height, look_.render.still);
    }
    // Largest still the driver renders.
    reef::Vec2i maxStillSize() const { return thalorin::render::Renderer::maxStillSize(); }

    // "Frame model" and the key c: the camera, looking the same way, moved so
    // that the model fills the part of the window the panel leaves free (the
    // whole window with the panel collapsed).
    void frameModel();
    // The key p: collapses the panel to its title bar, or opens it again.
    void togglePanel();

    // The panel's "Add color" and "Remove color" buttons.
    void addColor() { panel_.addColor(); }
    void removeColor() { panel_.removeColor(); }

    // --- the parts, for tests and tools ---
    const thalorin::model::AnemoneModel& model() const { return model_; }
    thalorin::model::AnemoneModel& model() { return model_; }
    const CameraDragControl& cameraControl() const { return view_.control(); }
    CameraDragControl& cameraControl() { return view_.control(); }
    const thalorin::render::Renderer& renderer() const { return renderer_; }
    thalorin::render::Renderer& renderer() { return renderer_; }
    // Every value the panel keeps; a change of its anemone settings takes
    // effect with the model's next rebuild.
    thalorin::parameters::LookSettings& look() { return look_; }
    const thalorin::parameters::LookSettings& look() const { return look_; }
    const reef::params::CallbackMenuRef& params() const { return params_; }
    // The panel's entries, the presets and undo, and the "Output" group; null
    // until setup made them (never, when it stopped early).
    thalorin::panel::ParameterSet* parameterSet() const { return panel_.parameterSet(); }
    PresetsAndUndo* presetsAndUndo() const { return panel_.presetsAndUndo(); }
    OutputActions* output() const { return panel_.output(); }
    // "Record" and the key R; null until setup made it.
    SessionRecorder* recorder() const { return panel_.recorder(); }
    // Starts recording the window's frames, or ends the recording and writes its files.
    void toggleRecording() { panel_.toggleRecording(); }
    // The "Explore" group; null until setup made it.
    thalorin::panel::ExploreEntries* explore() const { return panel_.explore(); }
    // The grid of variations ("v"); null until setup made it.
    VariationGallery* gallery() const { return panel_.gallery(); }
    const Overlays& overlays() const { return overlays_; }
    bool isHelpShown() const { return overlays_.isHelpShown(); }
    // Why setup stopped early (the window shows it in place of the scene); empty when it did not.
    const std::string& setupFault() const { return setupFault_; }
    // Image files setup left out, "normalMaps/x.png: why", one each.
    const std::vector<std::string>& skippedImages() const { return skippedImages_; }

private:
    // The frame's inputs, its planes around `shownModel`: what the model shows.
    thalorin::render::FrameInputs frameInputs(const thalorin::render::Box& shownModel);
    void loadResources();

    // Members in the order of their roles; destroyed in reverse.
    SceneView view_;
    reef::params::CallbackMenuRef params_;
    // The values the panel binds by address: what the model is built from
    // and the renderer draws with.
    thalorin::parameters::LookSettings look_;
    // Every GL object of the frame; goes before the window and its context.
    thalorin::render::Renderer renderer_;
    thalorin::model::AnemoneModel model_;
    // The panel's groups; declared after the model, the settings, the
    // renderer and the view they bind, destroyed before them.
    PanelGroups panel_;
    // The clock at the last update: the model's time.
    double frameTime_ = 0;
    // The lights of a pose shown in place of the last update's, until the next.
    std::optional<thalorin::render::LightRig> shownLights_;
    // The lights' time: the frame clock's, less the time they stood.
    thalorin::render::LightClock lightClock_;
    bool frameFirstStill_ = false;
    // The box of what the model shows, taken once a frame after its update
    // for the update's preparation and the draw.
    thalorin::render::Box frameModelBox_;
    std::string setupFault_;
    std::vector<std::string> skippedImages_;
    StartLook startLook_;
    std::shared_ptr<RenderJob> renderJob_;
    Overlays overlays_;
    // Test-only, off without its environment variables; reads the members
    // above, so it goes first.
    std::unique_ptr<TestReport> testReport_;
};

}  // namespace thalorin::app
