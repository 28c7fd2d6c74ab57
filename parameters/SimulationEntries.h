#pragma once
// The panel's "Simulation" group: switches of the tentacle physics, shape
// fields like the table's own, so a change rebuilds the model, and how finely
// the tentacles are drawn; all kept by presets and the undo history.

#include <vector>

#include "model/AnemoneModel.h"
#include "parameters/ParameterTable.h"
#include "render/RenderOptions.h"

namespace thalorin::parameters {

// The group's entries, bound to `anemone` and `render`, which must outlive
// them with `model`, rebuilt from `anemone` when a shape field changes.
std::vector<ParameterEntry> simulationEntries(model::AnemoneModel& model,
                                              model::AnemoneSettings& anemone,
                                              render::RenderOptions& render);

}  // namespace thalorin::parameters
