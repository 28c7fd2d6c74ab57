#pragma once
// The model's debug overlays: an arrow per triangle along its mean corner
// normal ("view normals") and a wireframe of both meshes ("view triangles").
// Drawn with fixed-function colour under the current matrices; no program.

#include "model/AnemoneModel.h"
#include "render/ModelBuffers.h"
#include "render/RenderOptions.h"

namespace thalorin::render {

// The overlays `view` switches on; the wireframe is of the triangles
// `buffers` draw.
void drawModelDebug(const model::AnemoneModel& model, const ModelViewOptions& view,
                    const ModelBuffers& buffers);

}  // namespace thalorin::render
