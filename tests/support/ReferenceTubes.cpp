#include "tests/support/ReferenceTubes.h"

#include <algorithm>

#include "model/GeometryTarget.h"
#include "model/RingAngles.h"
#include "model/TentacleSpline.h"
#include "model/TentacleTube.h"

namespace thalorin {

ReferenceTubes::ReferenceTubes(const AnemoneModel& model) {
    const GeometryTarget target{positions, normals, indices, texCoords, heights};
    const TubeSweep sweep = tubeSweep(model);
    const RingAngles angles(sweep.M);
    TentacleSpline spline;
    for (const TentacleChain& chain : model.getTentacleChains()) {
        if (chain.linkCount() >= 2) {
            sweepTube(target, spline, linkCentres(chain), sweep, angles);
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

}  // namespace thalorin
