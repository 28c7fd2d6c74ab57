#pragma once
// A look's values by the panel's labels, as presets write them: for tests
// that name a value the way a user or a preset does.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "parameters/LookTable.h"

namespace thalorin::test {

// The value `look` holds under `label`; throws std::out_of_range when no kept
// entry has the label.
inline parameters::ParameterValue lookValue(const parameters::LookSettings& look,
                                            const std::string& label) {
    const parameters::LookTable table(look);
    if (const parameters::ParameterEntry* entry = table.find(label)) {
        return *parameters::readValue(*entry);
    }
    throw std::out_of_range("no kept entry of the panel is labelled " + label);
}

// Every value of `look` by label, in the panel's order.
inline std::vector<std::pair<std::string, parameters::ParameterValue>> lookValues(
    const parameters::LookSettings& look) {
    const parameters::LookTable table(look);
    std::vector<std::pair<std::string, parameters::ParameterValue>> values;
    for (const parameters::ParameterEntry* entry : table.entries()) {
        values.emplace_back(entry->label, *parameters::readValue(*entry));
    }
    return values;
}

// Stores `value` under `label` in `look`, without limits; false, with `look`
// unchanged, when no kept entry has the label or the type differs.
inline bool setLookValue(parameters::LookSettings& look, const std::string& label,
                         const parameters::ParameterValue& value) {
    parameters::LookTable table(look);
    const parameters::ParameterEntry* entry = table.find(label);
    if (!entry || !parameters::storeValue(*entry, value)) {
        return false;
    }
    look = table.look();
    return true;
}

}  // namespace thalorin::test
