#pragma once
// The panel's "Motion" group: how strongly the water current pushes, how fast
// it changes and which way it turns. The model takes them at its next step,
// without a rebuild (AnemoneModel::setCurrent); presets and the undo history
// keep them.

#include <vector>

#include "parameters/LookSettings.h"
#include "parameters/ParameterTable.h"

namespace thalorin::parameters {

// The largest strength and speed the group takes: past them the tentacles
// whip faster than the physics step follows.
constexpr double kMaxCurrentStrength = 4000;
constexpr double kMaxCurrentSpeed = 10;

// The group's entries, bound to `look`, which must outlive them.
std::vector<ParameterEntry> motionEntries(LookSettings& look);

}  // namespace thalorin::parameters
