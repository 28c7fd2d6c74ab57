#pragma once
// The look a session starts with, from the command line: a preset file (or
// preset text from standard input), the random look of a seed, and
// "LABEL=VALUE" settings, applied in this order over the panel's defaults.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "panel/ExploreEntries.h"
#include "panel/ParameterSet.h"

namespace thalorin::app {

class PresetsAndUndo;

class StartLook {
public:
    // Empty `path` for none; `text` is the preset itself when `path` is "-"
    // (standard input, read once already).
    void setPreset(std::string path, std::string text = {}) {
        presetPath_ = std::move(path);
        presetText_ = std::move(text);
    }
    // The command line's --random and --set.
    void setLook(std::optional<int32_t> seed, std::vector<std::string> settings) {
        seed_ = seed;
        settings_ = std::move(settings);
    }

    // Nothing set: the session starts from the defaults.
    bool isPlain() const { return presetPath_.empty() && !seed_ && settings_.empty(); }

    // Applies what was set, once the defaults are taken; the undo history
    // starts from the result. Why a setting was refused goes to `messages`.
    void apply(PresetsAndUndo& presets, thalorin::panel::ExploreEntries& explore,
               thalorin::panel::ParameterSet& parameters, std::ostream& messages) const;

private:
    std::string presetPath_;
    std::string presetText_;
    std::optional<int32_t> seed_;
    std::vector<std::string> settings_;
};

}  // namespace thalorin::app
