/*
 * Gathers the panel's table, then its Simulation and View entries, over this object's own model
 * and settings; state() reads their values with the gradient, and store() writes them back,
 * gradient included, before rebuilding.
 */
#include "parameters/StandaloneParameters.h"

#include "parameters/SimulationEntries.h"
#include "parameters/ViewEntries.h"

namespace thalorin::parameters {

StandaloneParameters::StandaloneParameters(std::vector<std::string> normalMapNames)
    : normalMapNames_(std::move(normalMapNames)) {
    table_ = parameterTable(model_, settings_, renderOptions_, normalMapNames_, {});
    // Of the groups the program adds below the gradient stops, those whose
    // values presets keep.
    for (ParameterEntry& entry : simulationEntries(model_, settings_.anemone, renderOptions_)) {
        table_.push_back(std::move(entry));
    }
    for (ParameterEntry& entry : viewEntries(renderOptions_)) {
        table_.push_back(std::move(entry));
    }
}

// Points into table_, which grows only in the constructor, so the pointers last as long as this
// object.
std::vector<const ParameterEntry*> StandaloneParameters::entries() const {
    std::vector<const ParameterEntry*> all;
    for (const ParameterEntry& entry : table_) {
        all.push_back(&entry);
    }
    return all;
}

ParameterState StandaloneParameters::state() const {
    return captureState(entries(), settings_.anemone.gradient);
}

// A label the state lacks leaves its entry as it is; a value of another type is refused by
// storeValue.
void StandaloneParameters::store(const ParameterState& state) {
    for (const ParameterEntry& entry : table_) {
        if (const ParameterValue* value = state.find(entry.label)) {
            storeValue(entry, *value);
        }
    }
    settings_.anemone.gradient.colors = state.gradientColors;
    settings_.anemone.gradient.starts = state.gradientStarts;
    model_.rebuild(settings_.anemone);
}

}  // namespace thalorin::parameters
