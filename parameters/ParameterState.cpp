/*
 * Finds kept values by label, compares whole snapshots, and captures a snapshot from a list of
 * entries and the gradient's stops.
 */
#include "parameters/ParameterState.h"

namespace thalorin::parameters {

const ParameterValue* ParameterState::find(const std::string& label) const {
    for (const auto& [name, value] : values) {
        if (name == label) {
            return &value;
        }
    }
    return nullptr;
}

ParameterValue* ParameterState::find(const std::string& label) {
    const ParameterState& self = *this;
    // The non-const find reuses the const search and drops the const of its result; the value
    // belongs to this non-const object.
    return const_cast<ParameterValue*>(self.find(label));
}

bool ParameterState::operator==(const ParameterState& other) const {
    return values == other.values && gradientColors == other.gradientColors &&
           gradientStarts == other.gradientStarts;
}

ParameterState captureState(const std::vector<const ParameterEntry*>& entries,
                            const model::GradientSettings& gradient) {
    ParameterState state;
    for (const ParameterEntry* entry : entries) {
        // Entries that keep no value read as none and are left out.
        if (std::optional<ParameterValue> value = readValue(*entry)) {
            state.values.emplace_back(entry->label, *value);
        }
    }
    state.gradientColors = gradient.colors;
    state.gradientStarts = gradient.starts;
    return state;
}

}  // namespace thalorin::parameters
