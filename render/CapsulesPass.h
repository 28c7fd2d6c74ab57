#pragma once
// The tentacles' physics capsules (CapsuleOptions::viewCapsules): every link
// of every chain as a cylinder capped by two spheres, in the ball's black,
// fixed-function without a program.
//
// Draws under the scene camera and the state in force; leaves the model-view
// matrix as it found it and the current colour changed.

#include "model/AnemoneModel.h"

namespace thalorin::render {

class CapsulesPass {
public:
    void draw(const model::AnemoneModel& model) const;
};

}  // namespace thalorin::render
