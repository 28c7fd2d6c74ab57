/*
 * Ties the panel's values to a preset library and an undo history. The panel binds `presetNames_`,
 * `selection_` and `name_` by address, and its buttons call back into this object. Each frame
 * `noteFrame` turns a new choice in the list into a load, records the look in the history and
 * updates the " (changed)" mark. Every load passes through `apply` and then `noteLoaded`, which
 * sets the look that later edits are measured against. `undo` and `redo` first record any finished
 * edit, then apply the look the history moves to.
 */
#include "app/PresetsAndUndo.h"

#include <boost/filesystem.hpp>

#include "io/AtomicFile.h"
#include "io/PresetFile.h"

namespace thalorin::app {

using reef::app::KeyEvent;

namespace {

// Entry 0 of `presetNames_`, so `selection_` 0 means no preset and library preset i sits at
// selection i + 1.
constexpr const char* kNoPreset = "(none)";

}  // namespace

PresetsAndUndo::PresetsAndUndo(thalorin::panel::ParameterSet& parameters,
                               thalorin::io::PresetLibrary library, std::ostream& messages)
    : parameters_(parameters), library_(std::move(library)), messages_(messages) {
    // The names are listed first so `selection_` and the chooser exist before the defaults and the
    // history's start are taken.
    refreshNames("");
    takeDefaults();
}

void PresetsAndUndo::takeDefaults() {
    // The same look is the reset target, the session's start for `saveLastSession`, and the
    // history's first state, so undo never goes back before it.
    defaults_ = parameters_.look();
    sessionStart_ = defaults_;
    history_.reset(defaults_);
}

void PresetsAndUndo::addPanelEntries() {
    const std::string group = "group=Presets";
    // The actions capture `this`, so this object must stay alive as long as the panel can run
    // them.
    parameters_.addTrailingEntries({
        {"preset", thalorin::parameters::Choice{&presetNames_, &selection_}, group,
         "A bundled preset or one of yours: choosing one loads it, and (changed) marks edits since.",
         false},
        {"Load preset", thalorin::parameters::Action{[this] { loadSelected(); }}, group,
         "Loads the preset chosen above again; Ctrl+Z takes it back.", false},
        {"name", thalorin::parameters::Text{&name_}, group, "The name Save preset saves under.",
         false},
        {"Save preset", thalorin::parameters::Action{[this] { saveNamed(); }}, group,
         "Saves every value as your preset of the name above.", false},
        {"Reset to defaults", thalorin::parameters::Action{[this] { resetToDefaults(); }}, group,
         "Returns every value to what the program started with.", false},
    });
}

bool PresetsAndUndo::load(const std::string& path) {
    // The current look is passed to the reader, so a file that leaves values out reads against
    // what is shown now.
    if (!apply(thalorin::io::readPresetFile(path, parameters_.normalMapNames(), parameters_.look()),
               path)) {
        return false;
    }
    selection_ = library_.indexOfPath(path) + 1;  // "(none)" for a file from elsewhere
    // Setting `loadedSelection_` to the new selection keeps `noteFrame` from loading the same
    // preset a second time.
    noteLoaded();
    return true;
}

bool PresetsAndUndo::loadText(const std::string& source, const std::string& text) {
    if (!apply(thalorin::io::readPresetFrom(source, text, parameters_.normalMapNames(),
                                            parameters_.look()),
               "from " + source)) {
        return false;
    }
    // Text has no path in the library, so the chooser shows "(none)".
    selection_ = 0;
    noteLoaded();
    return true;
}

bool PresetsAndUndo::apply(const thalorin::io::PresetReading& reading, const std::string& from) {
    // On an error nothing is applied and the values stay as they were.
    if (!reading.error.empty()) {
        say("Could not load preset " + reading.error);
        return false;
    }
    for (const std::string& warning : reading.warnings) {
        // Warnings go to the message stream only, never to the notifier.
        messages_ << warning << std::endl;
    }
    parameters_.apply(reading.look);
    // The view moves only when the preset holds a camera and a `show` hook was set.
    if (reading.camera && view_.show) {
        view_.show(*reading.camera);
    }
    say("Loaded preset " + from);
    return true;
}

void PresetsAndUndo::loadSelected() {
    const auto& presets = library_.presets();
    if (presets.empty()) {
        say("No preset to load: save one first");
        return;
    }
    // `selection_` is 1-based over the presets: with 3 presets, 1 to 3 load `presets[0]` to
    // `presets[2]`, and 0 ("(none)") or anything out of range is refused.
    if (selection_ < 1 || size_t(selection_) > presets.size()) {
        say("Choose a preset to load first");
        return;
    }
    load(presets[size_t(selection_) - 1].path);
}

void PresetsAndUndo::saveNamed() {
    const thalorin::io::PresetLibrary::Destination to = library_.userPathFor(name_);
    if (!to.error.empty()) {
        say("Could not save preset: " + to.error);
        // Remembers a missing user folder so `saveLastSession` does not report it a second time.
        toldNoUserFolder_ = toldNoUserFolder_ || library_.userFolder().empty();
        return;
    }
    try {
        // The folder is made before writing, since a new user may not have one yet.
        thalorin::io::makeFolders(library_.userFolder());
        std::optional<thalorin::io::PresetCamera> camera;
        if (view_.current) {
            camera = view_.current();
        }
        thalorin::io::writePresetFile(to.path, parameters_.look(), parameters_.normalMapNames(),
                                      camera);
    } catch (const thalorin::io::FileWriteExc& e) {
        say(std::string("Could not save preset ") + e.what());
        return;
    }
    say("Saved preset " + to.path);
    // Relists the library and selects the saved preset, whose look becomes the new base for "
    // (changed)".
    refreshNames(to.path);
}

void PresetsAndUndo::tellOfLastSession() {
    const std::string path = library_.lastSessionPath();
    // The error_code overload makes a filesystem error count as no file instead of throwing.
    boost::system::error_code error;
    if (path.empty() || !boost::filesystem::is_regular_file(path, error)) {
        return;
    }
    const thalorin::io::PresetReading reading =
        thalorin::io::readPresetFile(path, parameters_.normalMapNames(), defaults_);
    // Read against the defaults, so the hint appears only when the file reads cleanly and differs
    // from them.
    if (reading.error.empty() && reading.look != defaults_) {
        say(std::string("Your last session's values are kept: choose \"") +
            thalorin::io::PresetLibrary::kLastSession + "\" under \"preset\" to load them");
    }
}

bool PresetsAndUndo::saveLastSession() {
    const std::string path = library_.lastSessionPath();
    // Checked before the folder, so a session without changes writes nothing and never reports a
    // missing folder.
    if (parameters_.look() == sessionStart_) {
        return false;
    }
    // An empty path means there is no user folder.
    if (path.empty()) {
        if (!toldNoUserFolder_) {
            say(std::string("Could not keep the last session: ") +
                thalorin::io::PresetLibrary::kNoUserFolder);
            toldNoUserFolder_ = true;
        }
        return false;
    }
    try {
        thalorin::io::makeFolders(library_.userFolder());
        thalorin::io::writePresetFile(path, parameters_.look(), parameters_.normalMapNames());
    } catch (const thalorin::io::FileWriteExc& e) {
        // At the session's end these lines go straight to the message stream, bypassing the
        // notifier.
        messages_ << "Could not keep the last session " << e.what() << std::endl;
        return false;
    }
    messages_ << "Kept this session's values as preset \"last session\" in " << path << std::endl;
    return true;
}

void PresetsAndUndo::say(const std::string& line) {
    if (notify_) {
        notify_(line);
    } else {
        messages_ << line << std::endl;
    }
}

void PresetsAndUndo::resetToDefaults() {
    // The history is not reset, so the next `noteFrame` records the reset as one undo step.
    parameters_.apply(defaults_);
    selection_ = 0;
    noteLoaded();
    say("Every value is back at its default; Ctrl+Z takes it back");
}

void PresetsAndUndo::refreshNames(const std::string& selectPath) {
    library_.refresh();
    // The first choice stands for values that are no preset's: the start
    // values, a file from elsewhere, "Reset to defaults".
    presetNames_ = {kNoPreset};
    for (const std::string& name : library_.names()) {
        presetNames_.push_back(name);
    }
    // Selects the entry for `selectPath`, or index 0 when the library does not return it.
    selection_ = library_.indexOfPath(selectPath) + 1;
    // The list was rebuilt without any mark, so the shown state starts as unchanged.
    shownChanged_ = false;
    noteLoaded();
    // The choice's list of names changed: the panel binds it again.
    parameters_.refreshTrailingEntries();
}

void PresetsAndUndo::noteFrame(bool panelEditing) {
    // Loads wait until no panel edit is under way, and only a choice that differs from the one
    // last loaded triggers one.
    if (!panelEditing && selection_ != loadedSelection_) {
        // A preset chosen in the list: loaded at once, one undo step. A
        // failed load is told once and not tried again every frame.
        loadedSelection_ = selection_;
        // Choosing "(none)" loads nothing and keeps the current values.
        if (selection_ >= 1) {
            loadSelected();
        }
    }
    // The history receives the editing flag, so a drag in progress is not split into many steps.
    history_.note(parameters_.look(), panelEditing);
    if (!panelEditing) {
        markChangedPreset();
    }
}

void PresetsAndUndo::noteLoaded() {
    loadedSelection_ = selection_;
    loadedLook_ = parameters_.look();
}

void PresetsAndUndo::markChangedPreset() {
    // Only a real preset can be marked: selection 0 or an index past the list counts as unchanged.
    const bool changed = selection_ >= 1 && size_t(selection_) < presetNames_.size() &&
                         parameters_.look() != loadedLook_;
    // The list is rebuilt and bound again only when the mark turns on or off, not on every frame.
    if (changed == shownChanged_) {
        return;
    }
    shownChanged_ = changed;
    const std::vector<std::string> names = library_.names();
    for (size_t i = 1; i < presetNames_.size() && i <= names.size(); ++i) {
        // Names come back from the library before the mark is added, so " (changed)" never stacks.
        // With names A and B and selection 2, the list becomes "(none)", "A", "B (changed)".
        presetNames_[i] = names[i - 1];
    }
    if (changed) {
        presetNames_[size_t(selection_)] += " (changed)";
    }
    // The choice's list of names changed: the panel binds it again.
    parameters_.refreshTrailingEntries();
}

void PresetsAndUndo::restartHistory() {
    // `saveLastSession` then compares against this look and not the program's start.
    sessionStart_ = parameters_.look();
    history_.reset(sessionStart_);
}

bool PresetsAndUndo::undo() {
    return step(&thalorin::parameters::ParameterHistory::undo);
}

bool PresetsAndUndo::redo() {
    return step(&thalorin::parameters::ParameterHistory::redo);
}

bool PresetsAndUndo::step(std::optional<thalorin::parameters::LookSettings> (
    thalorin::parameters::ParameterHistory::*move)()) {
    // An edit finished since the last frame is a step of its own first.
    noteFrame(false);
    const std::optional<thalorin::parameters::LookSettings> look = (history_.*move)();
    if (!look) {
        return false;
    }
    parameters_.apply(*look);
    // The history is settled on the look the parameters hold after applying, so the move is not
    // recorded as a new edit.
    history_.settle(parameters_.look());
    return true;
}

bool PresetsAndUndo::keyDown(const KeyEvent& event) {
    // Only Ctrl without Alt; Shift is checked per key.
    if (!event.isControlDown() || event.isAltDown()) {
        return false;
    }
    if (event.getCode() == 'z') {
        // The key counts as taken even when there is nothing to undo or redo.
        event.isShiftDown() ? redo() : undo();
        return true;
    }
    // Ctrl+Shift+Y is not taken.
    if (event.getCode() == 'y' && !event.isShiftDown()) {
        redo();
        return true;
    }
    return false;
}

}  // namespace thalorin::app
