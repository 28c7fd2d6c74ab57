/*
 * Looks up values by label and compares whole states, counting the gradient's colours and starts
 * as part of the state.
 */
#include "panel/ParameterState.h"

namespace thalorin {

const ParameterValue* ParameterState::find(const std::string& label) const {
    // A linear search that returns the first value with the label, or null when there is none.
    for (const auto& [name, value] : values) {
        if (name == label) {
            return &value;
        }
    }
    return nullptr;
}

ParameterValue* ParameterState::find(const std::string& label) {
    const ParameterState& self = *this;
    // The non-const overload reuses the const search. Casting the result back is valid because
    // this object itself is not const.
    return const_cast<ParameterValue*>(self.find(label));
}

bool ParameterState::operator==(const ParameterState& other) const {
    // Order matters: the same values listed in another order compare unequal.
    return values == other.values && gradientColors == other.gradientColors &&
           gradientStarts == other.gradientStarts;
}

}  // namespace thalorin
