#pragma once
// Keeping the user's work: the panel's "Presets" group (choose, load, name,
// save, reset to defaults), presets dropped on the window, and the undo
// history with its keys (Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo). Every
// outcome of a load or save is one line for the window's notice; what a
// loaded file held that was skipped goes to the message stream only.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "framework/app/Event.h"
#include "io/PresetFile.h"
#include "io/PresetLibrary.h"
#include "panel/ParameterSet.h"
#include "parameters/ParameterHistory.h"

namespace thalorin::app {

class PresetsAndUndo {
public:
    // The current values become the defaults (takeDefaults). `parameters`
    // and `messages` must outlive this object.
    PresetsAndUndo(thalorin::panel::ParameterSet& parameters, thalorin::io::PresetLibrary library,
                   std::ostream& messages);
    // The current values become the defaults that "Reset to defaults"
    // returns to and the start of the history: again once entries that keep
    // values were added after this object was made.
    void takeDefaults();

    // Adds the "Presets" group below every other entry of the panel.
    void addPanelEntries();
    // Where outcome lines go from now on (the window's notice, which writes
    // them to the message stream too); until set, to the message stream.
    void setNotifier(std::function<void(const std::string&)> notify) {
        notify_ = std::move(notify);
    }
    // The view: "Save preset" keeps the current one, and loading a preset
    // that holds one moves the view there. Views are not undo steps. Without
    // these, presets neither keep nor move it.
    struct ViewHooks {
        std::function<thalorin::io::PresetCamera()> current;
        std::function<void(const thalorin::io::PresetCamera&)> show;
    };
    void setViewHooks(ViewHooks hooks) { view_ = std::move(hooks); }

    // Applies the preset file over the current values (a shape change
    // rebuilds the model once). False, with nothing changed, when the file
    // cannot be read or is not a preset.
    bool load(const std::string& path);
    // As load, for preset text read from `source` ("standard input").
    bool loadText(const std::string& source, const std::string& text);
    // The panel's buttons.
    void loadSelected();
    void saveNamed();
    void resetToDefaults();
    // At the start of a session: says that "last session" can be loaded, when
    // it exists and holds other values than the defaults.
    void tellOfLastSession();
    // At the end of a session: the values, when they differ from those it
    // started with, replace the user preset "last session". False when
    // nothing was written. Without a user folder, says why, unless a save
    // said so already.
    bool saveLastSession();

    // Once a frame, before the update: the values as they are become one
    // undo step when they changed and no edit of the panel is under way.
    void noteFrame(bool panelEditing);
    // Starts the history afresh from the current values.
    void restartHistory();
    bool undo();
    bool redo();
    // Takes the undo and redo keys; true when the event was one of them.
    bool keyDown(const reef::app::KeyEvent& event);

    const thalorin::parameters::ParameterHistory& history() const { return history_; }
    // The chooser's list, "(none)" first, and the name it shows.
    const std::vector<std::string>& choices() const { return presetNames_; }
    const std::string& chosen() const { return presetNames_[size_t(selection_)]; }

private:
    void say(const std::string& line);
    void refreshNames(const std::string& selectPath);
    // The look as the chosen preset left it, against which edits count.
    void noteLoaded();
    // The chosen preset's name with " (changed)" while the look differs
    // from what it loaded.
    void markChangedPreset();
    // Applies a reading, or says why not; `from` ends "Loaded preset ...".
    bool apply(const thalorin::io::PresetReading& reading, const std::string& from);
    // Moves through the history and applies the look it arrives at.
    bool step(std::optional<thalorin::parameters::LookSettings> (
        thalorin::parameters::ParameterHistory::*move)());

    thalorin::panel::ParameterSet& parameters_;
    thalorin::io::PresetLibrary library_;
    std::ostream& messages_;
    std::function<void(const std::string&)> notify_;
    ViewHooks view_;
    thalorin::parameters::LookSettings defaults_;
    // After the start preset, if any.
    thalorin::parameters::LookSettings sessionStart_;
    thalorin::parameters::ParameterHistory history_;
    // The panel binds these by address.
    std::vector<std::string> presetNames_;
    int32_t selection_ = 0;
    // The choice the look last came from, and the look it gave.
    int32_t loadedSelection_ = 0;
    thalorin::parameters::LookSettings loadedLook_;
    bool shownChanged_ = false;
    std::string name_;
    // The missing user folder is told once a session.
    bool toldNoUserFolder_ = false;
};

}  // namespace thalorin::app
