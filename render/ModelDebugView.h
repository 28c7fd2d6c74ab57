#pragma once
// The model's debug overlays: an arrow per triangle along its mean corner
// normal ("view normals") and a wireframe of both meshes ("view triangles").
// Drawn with fixed-function colour under the current matrices; no program.

#include "model/AnemoneModel.h"
#include "render/ModelBuffers.h"

namespace thalorin {

// Refreshes the model's face normals when the normals view is on; the
// wireframe is of the triangles `buffers` draw.
void drawModelDebug(AnemoneModel& model, const ModelBuffers& buffers);

}  // namespace thalorin
