/*
 * Loads the preset first, from the text already read off standard input when the path is "-", then
 * applies the seed's random look, then folds every --set setting into one copy of the current look
 * and applies it once; each refused setting is reported and skipped.
 */
#include "app/StartLook.h"

#include "app/PresetsAndUndo.h"
#include "io/PresetFile.h"

namespace thalorin::app {

void StartLook::apply(PresetsAndUndo& presets, thalorin::panel::ExploreEntries& explore,
                      thalorin::panel::ParameterSet& parameters, std::ostream& messages) const {
    if (presetPath_ == "-") {
        presets.loadText("standard input", presetText_);
    } else if (!presetPath_.empty()) {
        presets.load(presetPath_);
    }
    if (seed_) {
        explore.applySeed(*seed_);
    }
    if (!settings_.empty()) {
        thalorin::parameters::LookSettings look = parameters.look();
        for (const std::string& setting : settings_) {
            if (const std::string why =
                    thalorin::io::storeSetting(setting, parameters.normalMapNames(), look);
                !why.empty()) {
                messages << "--set " << why << std::endl;
            }
        }
        parameters.apply(look);
    }
    // The history is restarted only when something was applied, so a plain start leaves it
    // untouched.
    if (!presetPath_.empty() || seed_ || !settings_.empty()) {
        presets.restartHistory();
    }
}

}  // namespace thalorin::app
