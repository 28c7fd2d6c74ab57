#pragma once
// The panel's groups and their wiring to each other and to the program, made
// in the panel's order: the look's entries with the simulation's, the
// explore group's gallery, the presets and undo, the output with its
// recording, the view's entries, the explore group, the lights and the
// camera's button; then the defaults and the start look. Empty until made: never, when setup
// stopped early.

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/OutputActions.h"
#include "app/PresetsAndUndo.h"
#include "app/SceneView.h"
#include "app/SessionRecorder.h"
#include "app/StartLook.h"
#include "app/VariationGallery.h"
#include "framework/math/Vector.h"
#include "framework/params/CallbackMenu.h"
#include "model/AnemoneModel.h"
#include "panel/ExploreEntries.h"
#include "panel/ParameterSet.h"
#include "parameters/LookSettings.h"
#include "render/Renderer.h"
#include "render/StillImage.h"

namespace thalorin::app {

class PanelGroups {
public:
    // What the groups ask of the program.
    struct Hooks {
        std::function<float()> averageFps;
        // The window's frame as a still, for "Screenshot".
        std::function<thalorin::render::StillImage()> screenshot;
        std::function<double()> clock;
        std::function<reef::Vec2i()> windowSize;
        // "Frame model".
        std::function<void()> frameModel;
    };
    // What the groups bind and change. Each must outlive them; `messages`
    // takes what the presets and the output write.
    struct Bound {
        reef::params::CallbackMenu& panel;
        thalorin::model::AnemoneModel& model;
        thalorin::parameters::LookSettings& look;
        thalorin::render::Renderer& renderer;
        SceneView& view;
        std::ostream& messages;
        // A user at the window, not a render job.
        bool interactive;
    };

    // Makes the groups, takes the defaults and applies `start`; the presets
    // come from `presetsFolder`. Once, with the renderer loaded.
    void make(Bound bound, Hooks hooks, const std::string& presetsFolder, const StartLook& start);

    // Once a frame before the model moves: the output's pending work, the
    // recordings' notices, the undo history's frame and the panel's own
    // notices. `panel` may be null for a frame (the tests take it away).
    void noteFrame(const reef::params::CallbackMenu* panel);

    // The panel's "Add color" and "Remove color" buttons.
    void addColor();
    void removeColor();
    // Starts recording the window's frames, or ends the recording and writes its files.
    void toggleRecording();

    // Null until made.
    thalorin::panel::ParameterSet* parameterSet() const { return parameterSet_.get(); }
    PresetsAndUndo* presetsAndUndo() const { return presetsAndUndo_.get(); }
    OutputActions* output() const { return output_.get(); }
    SessionRecorder* recorder() const { return recorder_.get(); }
    thalorin::panel::ExploreEntries* explore() const { return explore_.get(); }
    VariationGallery* gallery() const { return gallery_.get(); }

private:
    void makeLookEntries();
    void makePresetsAndUndo(const std::string& presetsFolder);
    void makeOutput();

    std::unique_ptr<Bound> bound_;
    Hooks hooks_;
    // The panel's entries; declared first, destroyed after the groups that
    // use them.
    std::unique_ptr<thalorin::panel::ParameterSet> parameterSet_;
    // Applies looks to the parameter set, which it must not outlive.
    std::unique_ptr<thalorin::panel::ExploreEntries> explore_;
    // Holds GL textures and refers to the renderer, the parameter set and the
    // explore group: declared after them, destroyed before.
    std::unique_ptr<VariationGallery> gallery_;
    std::unique_ptr<PresetsAndUndo> presetsAndUndo_;
    std::unique_ptr<OutputActions> output_;
    // Tells its outcome through the output's notice: declared after it,
    // destroyed before.
    std::unique_ptr<SessionRecorder> recorder_;
};

}  // namespace thalorin::app
