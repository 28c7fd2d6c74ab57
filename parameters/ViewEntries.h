#pragma once
// The panel's "View" group: what the frame shows round the model, and whether
// stills keep the backdrop. Render options (render/RenderOptions.h), kept by
// presets and the undo history like the table's own.

#include <vector>

#include "parameters/ParameterTable.h"
#include "render/RenderOptions.h"

namespace thalorin::parameters {

// The group's entries, bound to `render`, which must outlive them.
std::vector<ParameterEntry> viewEntries(render::RenderOptions& render);

}  // namespace thalorin::parameters
