/*
 * Blends two poses of one model by the same fraction w: each link's position and the ball's centre
 * move along a straight line, and each link's orientation turns by reef::slerp.
 */
#include "model/ModelPose.h"

#include <cassert>

#include "framework/math/Slerp.h"

namespace thalorin::model {

namespace {

reef::Vec3f between(const reef::Vec3f& a, const reef::Vec3f& b, float w) {
    // At w = 0 this returns `a` itself, so no rounding from (b - a) * w moves a position that is
    // not blended.
    return w == 0.0f ? a : a + (b - a) * w;
}

}  // namespace

ModelPose blendPoses(const ModelPose& a, const ModelPose& b, float w) {
    assert(a.links.size() == b.links.size() && "poses of one build hold the same links");
    ModelPose blend;
    blend.links.reserve(a.links.size());
    for (size_t i = 0; i < a.links.size(); ++i) {
        blend.links.push_back({between(a.links[i].position, b.links[i].position, w),
                               reef::slerp(a.links[i].orientation, b.links[i].orientation, w)});
    }
    blend.ball = between(a.ball, b.ball, w);
    return blend;
}

}  // namespace thalorin::model
