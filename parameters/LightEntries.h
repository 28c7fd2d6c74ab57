#pragma once
// The panel's "Lights" group: whether the three lights orbit, and each one's
// strength and colour, which the shaders get multiplied together
// (render/Lights.h). Presets and the undo history keep them.

#include <vector>

#include "parameters/LookSettings.h"
#include "parameters/ParameterTable.h"

namespace thalorin::parameters {

// The strongest a light shines: past it the subsurface glow washes the model
// out to white.
constexpr double kMaxLightStrength = 4;

// The group's entries, bound to `lights`, which must outlive them.
std::vector<ParameterEntry> lightEntries(render::LightOptions& lights);

}  // namespace thalorin::parameters
