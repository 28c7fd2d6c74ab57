#pragma once
// The parameter panel built from its table: the entries in table order, the
// gradient's strip and one pair of entries per gradient stop after them, and
// groups of further entries kept below the stops however many there are. It
// shows and edits one look, and applies a whole look at once for presets,
// the undo history, random looks and the gallery.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/math/Color.h"
#include "framework/params/CallbackMenu.h"
#include "model/AnemoneModel.h"
#include "panel/ColorGradientEditor.h"
#include "parameters/LookSettings.h"
#include "parameters/ParameterTable.h"

namespace thalorin::panel {

// Adds one entry to the panel as its binding asks: shape fields through a
// store-and-rebuild setter, the rest by address, as buttons or separators.
void addEntry(reef::params::CallbackMenu& panel, const parameters::ParameterEntry& entry);
// The option text the panel gets for the entry: its range, its options and its help.
std::string panelOptions(const parameters::ParameterEntry& entry);

class ParameterSet {
public:
    // Adds every entry of `table`, bound to `look`, then the gradient stops of
    // `look`, whose anemone settings `model` is built from. The panel, the
    // model, the look and the names of the normal maps must outlive this
    // object.
    ParameterSet(reef::params::CallbackMenu& panel, model::AnemoneModel& model,
                 parameters::LookSettings& look, const std::vector<std::string>& normalMapNames,
                 std::vector<parameters::ParameterEntry> table);

    // Entries after the gradient stops (in groups): they stay below the stops
    // when a stop is added.
    void addTrailingEntries(std::vector<parameters::ParameterEntry> entries);
    // Rebinds the trailing entries, for instance after a choice's names changed.
    void refreshTrailingEntries();

    // "Add color" and "Remove color"; false when the gradient is full.
    bool addColor();
    void removeColor();
    // Marks the gradient stops that are out of order (once a frame).
    void markStopOrder();
    // Once a frame: marks the stops' order and, after a rebuild and once no
    // widget is held, sets the counts' max to what the model can build now.
    // Returns the lines for the notice: numbers the panel held to its
    // bounds, and a shape that makes the frames slow.
    std::vector<std::string> noteFrame(bool interacting);
    // A count's max as the panel shows it: its own and the model's, the
    // lower; none when neither applies.
    std::optional<int32_t> countMax(const parameters::ParameterEntry& entry);

    // The table's entries followed by the trailing ones.
    std::vector<const parameters::ParameterEntry*> entries() const;
    const parameters::ParameterEntry* find(const std::string& label) const;

    // The look the panel shows and edits.
    const parameters::LookSettings& look() const { return look_; }
    // The choices of "normal map", which presets name.
    const std::vector<std::string>& normalMapNames() const { return normalMapNames_; }
    // Makes `look` the panel's, its gradient only when it has at least two
    // stops; rebuilds the model once if a shape value changed, and the model
    // holds the values past its limits. Returns whether anything changed.
    bool apply(const parameters::LookSettings& look);

    model::AnemoneModel& model() { return model_; }

private:
    void addTrailingToPanel();
    void removeTrailingFromPanel();

    reef::params::CallbackMenu& panel_;
    model::AnemoneModel& model_;
    parameters::LookSettings& look_;
    const std::vector<std::string>& normalMapNames_;
    std::vector<parameters::ParameterEntry> table_;
    std::vector<parameters::ParameterEntry> trailing_;
    ColorGradientEditor gradient_;
    uint64_t rebuildsSeen_ = 0;
    bool countsToLimit_ = true;
    size_t tentaclesSeen_ = 0;
    std::map<std::string, int32_t> countMaxShown_;
};

}  // namespace thalorin::panel
