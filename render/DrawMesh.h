#pragma once
// A model's triangle mesh drawn from client-side arrays (no buffer objects),
// as the reference pre-pass of the tests draws it. Leaves its client arrays
// disabled.

#include "model/TriangleMesh.h"

namespace thalorin::render {

// Indexed triangles with whichever of normals, RGB (else RGBA) colours and
// texture coordinates the mesh holds; an attribute array shorter than the
// positions is left out.
void drawMesh(const model::TriangleMesh& mesh);

}  // namespace thalorin::render
