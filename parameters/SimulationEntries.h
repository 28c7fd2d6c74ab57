#pragma once
// The panel's "Simulation" group: switches of the tentacle physics, shape
// fields like the table's own, so a change rebuilds the model, and how finely
// the tentacles are drawn; all kept by presets and the undo history.

#include <functional>
#include <vector>

#include "parameters/LookSettings.h"
#include "parameters/ParameterTable.h"

namespace thalorin::parameters {

// The group's entries, bound to `look`, which must outlive them; a change of
// a shape field calls `rebuild` (empty where no model is built).
std::vector<ParameterEntry> simulationEntries(LookSettings& look, std::function<void()> rebuild);

}  // namespace thalorin::parameters
