/*
 * Builds the panel's groups in an order the code depends on and wires them together through
 * lambdas that capture this or the bound objects. make keeps a copy of Bound on the heap, creates
 * the parameter set with the look's entries, rebuilds the model, then adds the explore, gallery,
 * presets, output and recording groups, the view, explore and light entries and "Frame model".
 * Only once every entry exists are the defaults taken and the start look applied, and only after
 * that do preset notices go to the output's notice. noteFrame then drives each group's work once a
 * frame, skipping any group not yet made.
 */
#include "app/PanelGroups.h"

#include "io/MeshExport.h"
#include "io/OutputFolder.h"
#include "parameters/LightEntries.h"
#include "parameters/MotionEntries.h"
#include "parameters/SimulationEntries.h"
#include "parameters/ViewEntries.h"

namespace thalorin::app {

using reef::ColorA;

void PanelGroups::make(Bound bound, Hooks hooks, const std::string& presetsFolder,
                       const StartLook& start) {
    bound_ = std::make_unique<Bound>(bound);
    hooks_ = std::move(hooks);
    thalorin::model::AnemoneModel& model = bound_->model;
    makeLookEntries();
    // The model is built from the look once before any group that may draw it exists.
    model.rebuild(bound_->look.anemone);
    // Made before the start look, which it may draw; its group goes last.
    explore_ = std::make_unique<thalorin::panel::ExploreEntries>(*parameterSet_);
    gallery_ = std::make_unique<VariationGallery>(*parameterSet_, *explore_, bound_->renderer);
    // The gallery hooks reach gallery_ through this, so they can only be set once it exists.
    explore_->setGalleryHooks({[this] { gallery_->toggle(); }, [this] { gallery_->renew(); }});
    makePresetsAndUndo(presetsFolder);
    makeOutput();
    // Below "Output"; before the defaults and the start preset, so that both hold it.
    parameterSet_->addTrailingEntries(thalorin::parameters::viewEntries(bound_->look.render));
    explore_->addPanelEntries();
    parameterSet_->addTrailingEntries(
        thalorin::parameters::lightEntries(bound_->look.render.lights));
    parameterSet_->addTrailingEntries({
        {"Frame model", thalorin::parameters::Action{hooks_.frameModel}, "group=Camera",
         "Moves the camera, looking the same way, so that the model fills the part of the "
         "window the panel leaves free (key c)."},
    });

    // Only now is every entry in the set, so the defaults cover the view, lights and "Frame model"
    // as well.
    presetsAndUndo_->takeDefaults();
    // The notifier is not yet set, so whatever the start look reports goes to the message stream
    // only.
    start.apply(*presetsAndUndo_, *explore_, *parameterSet_, bound_->messages);
    // After the start preset, whose outcome goes to the message stream only.
    presetsAndUndo_->setNotifier([this](const std::string& line) { output_->notify(line); });
    // A render job never gets this, nor does a start look that is not isPlain.
    if (start.isPlain() && bound_->interactive) {
        presetsAndUndo_->tellOfLastSession();
    }
}

void PanelGroups::makeLookEntries() {
    thalorin::model::AnemoneModel& model = bound_->model;
    thalorin::parameters::LookSettings& look = bound_->look;
    const std::vector<std::string>& normalMapNames = bound_->renderer.normalMapNames();
    thalorin::parameters::PanelActions actions;
    // Captures the model and look that bound_ refers to; the panel calls it on every change that
    // needs a rebuild.
    actions.rebuild = [&model, &look] { model.rebuild(look.anemone); };
    actions.averageFps = hooks_.averageFps;
    actions.addColor = [this] { addColor(); };
    actions.removeColor = [this] { removeColor(); };
    // Made before every other group, because each of them takes *parameterSet_.
    parameterSet_ = std::make_unique<thalorin::panel::ParameterSet>(
        bound_->panel, model, look, normalMapNames,
        thalorin::parameters::parameterTable(look, normalMapNames, actions));
    // Before the presets take their defaults, so that those hold it too.
    parameterSet_->addTrailingEntries(
        thalorin::parameters::simulationEntries(look, actions.rebuild));
    parameterSet_->addTrailingEntries(thalorin::parameters::motionEntries(look));
}

void PanelGroups::makePresetsAndUndo(const std::string& presetsFolder) {
    // The library joins the bundled presets folder with the user folder read from the environment.
    thalorin::io::PresetLibrary library(presetsFolder,
                                        thalorin::io::PresetLibrary::userFolderFromEnvironment());
    presetsAndUndo_ =
        std::make_unique<PresetsAndUndo>(*parameterSet_, std::move(library), bound_->messages);
    presetsAndUndo_->addPanelEntries();
    SceneView& view = bound_->view;
    PresetsAndUndo::ViewHooks hooks;
    // Both hooks hold the SceneView by reference, which Bound requires to outlive the groups.
    hooks.current = [&view] { return view.presetView(); };
    hooks.show = [&view](const thalorin::io::PresetCamera& shown) { view.showPresetView(shown); };
    presetsAndUndo_->setViewHooks(std::move(hooks));
}

void PanelGroups::makeOutput() {
    SessionRecorder::Hooks recording;
    // output_ does not exist yet, but the lambda only reads it on use, and a failure then reads
    // "Could not start recording: ...".
    recording.folder = [this] { return output_->folderFor("start recording"); };
    recording.notify = [this](const std::string& line) { output_->notify(line); };
    recorder_ = std::make_unique<SessionRecorder>(std::move(recording));

    OutputActions::Hooks hooks;
    hooks.meshes = [this] {
        return thalorin::io::exportedMeshes(bound_->model, bound_->look.anemone.gradient);
    };
    hooks.screenshot = hooks_.screenshot;
    hooks.clock = hooks_.clock;
    hooks.record = [this] { toggleRecording(); };
    // The line lives in recorder_, which is destroyed before output_, so the panel never reads it
    // after it is gone.
    hooks.recordingLine = recorder_->panelLine();
    output_ = std::make_unique<OutputActions>(*parameterSet_, std::move(hooks), bound_->messages,
                                              thalorin::io::defaultOutputFolder());
    output_->addPanelEntries();
}

void PanelGroups::noteFrame(const reef::params::CallbackMenu* panel) {
    // Every group is tested, since noteFrame may run before make or when setup stopped early.
    if (output_) {
        output_->runPending();
    }
    if (recorder_) {
        recorder_->poll();
    }
    if (presetsAndUndo_) {
        // A null panel counts as not interacting.
        presetsAndUndo_->noteFrame(panel && panel->isInteracting());
    }
    if (parameterSet_ && output_ && panel) {
        // The parameter set's own lines become notices, so they need both the output and a panel.
        for (const std::string& line : parameterSet_->noteFrame(panel->isInteracting())) {
            output_->notify(line);
        }
    }
}

void PanelGroups::toggleRecording() {
    if (recorder_) {
        // The size is read at each toggle, so a recording takes the window's size at its start.
        const reef::Vec2i size = hooks_.windowSize();
        recorder_->toggle(bound_->model, size.x, size.y);
    }
}

void PanelGroups::addColor() {
    // A false result means the gradient already has kMaxGradientStops colors; the notice names
    // that limit.
    if (!parameterSet_->addColor()) {
        output_->notify("\"Add color\": a gradient holds at most " +
                        std::to_string(thalorin::parameters::kMaxGradientStops) + " colors");
    }
}

void PanelGroups::removeColor() {
    parameterSet_->removeColor();
}

}  // namespace thalorin::app
