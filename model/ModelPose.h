#pragma once
// Where the moving parts of a model stand: every chain's links but its static
// root, and the ball. A pose is read from a model and shown on one of the
// same build (AnemoneModel::pose, showPose), and two poses blend into a third.

#include <vector>

#include "framework/math/Vector.h"
#include "physics/TentacleChain.h"

namespace thalorin::model {

struct ModelPose {
    // Links 1 .. kLinkCount - 1 of every chain, chain after chain.
    std::vector<physics::TentacleChain::LinkTransform> links;
    // The ball's centre as it is drawn.
    reef::Vec3f ball;
};

// `a` moved a fraction w of the way to `b`: positions along the straight
// line, turns along the shorter arc (reef::slerp); w = 0 gives `a` exactly.
// Both of one build: as many links (asserted).
ModelPose blendPoses(const ModelPose& a, const ModelPose& b, float w);

}  // namespace thalorin::model
