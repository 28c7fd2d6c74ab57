#pragma once
// One tentacle's tube: what every tube of one build shares, and the sweep of a
// curve through a chain's link centres. The model fills each tube into its own
// range of the tentacle mesh; the sweep appends to a growable target just the
// same, with the very same numbers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/math/Quaternion.h"
#include "framework/math/Vector.h"
#include "model/GeometryPrimitives.h"
#include "model/RingAngles.h"
#include "model/TentacleSpline.h"
#include "model/Vec3d.h"
#include "physics/TentacleChain.h"

namespace thalorin::model {

class AnemoneModel;

// Link centres of one chain, root first.
using LinkCentres = std::array<reef::Vec3f, physics::TentacleChain::kLinkCount>;
LinkCentres linkCentres(const physics::TentacleChain& chain);

// What every tube of one build shares: the counts, radii, normal profile and
// per-ring values. Every tube has the same number of vertices and indices, so
// each one's range in the arrays is known before any is built.
struct TubeSweep {
    int M = 0;
    int N = 0;
    bool cylindrical = false;
    float r = 0;
    float narrowing = 0;
    float ny = 0;
    float nr = 1;
    float domeFlattening = 0;
    // The angles of the dome cap's or tip sphere's rings, N height segments.
    ArcAngles arc;
    // Per ring i: the curve fraction, texture row and height.
    std::vector<double> t;
    std::vector<float> v;
    std::vector<float> h;
    size_t vertices = 0;
    size_t indices = 0;
};

// The sweep of the model's tubes, with tubeSegments() segments around.
TubeSweep tubeSweep(const AnemoneModel& model);

// Where a tube ring stands and how it is turned: every vertex of the ring is
// its centre plus the turn applied to an offset fixed for the build.
struct RingFrame {
    reef::Vec3f centre;
    reef::Quatf orientation;
};

// The tube's curve through the link centres, started half a link below the root.
inline void fitTubeCurve(TentacleSpline& spline, const LinkCentres& p) {
    const reef::Vec3f first = p[0] - (p[1] - p[0]) * 0.5f;
    spline.knots.assign(
        {Vec3d(first), Vec3d(p[0]), Vec3d(p[1]), Vec3d(p[2]), Vec3d(p[3]), Vec3d(p[4])});
    spline.startDirection = Vec3d((p[1] - p[0]).normalized());
    spline.solve();
}

// The ring at fraction t of the fitted curve: +Y turned onto the curve's tangent.
inline RingFrame tubeRingFrame(const TentacleSpline& spline, double t) {
    return {spline.pointAt(t).toFloat(),
            reef::Quatf::fromTo(reef::Vec3f(0.0f, 1.0f, 0.0f), spline.tangentAt(t))};
}

// A curve through the link centres swept by N + 1 rings: tapering to half
// the radius and capped by a tip sphere, or of constant radius with a flat
// root disc and a domed end.
template <class Target>
void sweepTube(Target& target, TentacleSpline& spline, const LinkCentres& p, const TubeSweep& s,
               const RingAngles& angles) {
    fitTubeCurve(spline, p);

    const int M = s.M;
    const int N = s.N;
    const float r = s.r;
    for (int64_t i = 0; i <= N; ++i) {
        const float v = s.v[i];
        const float h = s.h[i];
        const RingFrame ring = tubeRingFrame(spline, s.t[i]);
        const reef::Vec3f& P = ring.centre;
        const reef::Quatf& q = ring.orientation;
        if (s.cylindrical) {
            addRing(target, M, P, v, i > 0, false, 0, 0.0f, 0.0f, h, q, r);
            if (i == 0) {
                addSoleDisc(target, M, P, false, 0, 0.0f, 0.0f, h, q, r);
            } else if (i == N) {
                addDomeCap(target, r, P, angles, s.arc, s.domeFlattening, h, q);
            }
        } else {
            addProfileRing(target, angles, P, v, i > 0, h, q, s.ny, s.nr, r + s.narrowing * v);
            if (i == N) {
                addTipSphere(target, r / 5.0f + r / 2.0f, P, angles, s.arc, h);
            }
        }
    }
}

}  // namespace thalorin::model
