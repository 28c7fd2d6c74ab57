#pragma once
// The panel's "Simulation" group: switches of the tentacle physics. Shape
// fields like the table's own, so a change rebuilds the model, and kept by
// presets and the undo history.

#include <vector>

#include "model/AnemoneModel.h"
#include "panel/ParameterTable.h"

namespace thalorin {

// The group's entries, bound to `model`, which must outlive them.
std::vector<ParameterEntry> simulationEntries(AnemoneModel& model);

}  // namespace thalorin
