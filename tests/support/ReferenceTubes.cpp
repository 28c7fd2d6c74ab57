/*
 * Sweeps one tube along the link centres of each chain into the five arrays through a single
 * GeometryTarget, sharing one spline, sweep and set of ring angles, then scales the heights so the
 * largest becomes 1.
 */
#include "tests/support/ReferenceTubes.h"

#include <algorithm>

#include "model/GeometryTarget.h"
#include "model/RingAngles.h"
#include "model/TentacleSpline.h"
#include "model/TentacleTube.h"

namespace thalorin::test {

ReferenceTubes::ReferenceTubes(const model::AnemoneModel& model) {
    const model::GeometryTarget target{positions, normals, indices, texCoords, heights};
    const model::TubeSweep sweep = model::tubeSweep(model);
    const model::RingAngles angles(sweep.M);
    model::TentacleSpline spline;
    for (const physics::TentacleChain& chain : model.tentacleChains()) {
        // A chain with fewer than two links gives no tube and adds nothing to the arrays.
        if (chain.linkCount() >= 2) {
            model::sweepTube(target, spline, model::linkCentres(chain), sweep, angles);
        }
    }
    if (!heights.empty()) {
        const float largest = *std::max_element(heights.begin(), heights.end());
        if (largest > 0.0f) {
            for (float& h : heights) {
                h /= largest;
            }
        }
    }
}

}  // namespace thalorin::test
