// The body: rings along the (possibly bent) spine, the sole disc, the dome,
// and the per-vertex heights of the whole model.
#include "model/AnemoneModel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/GeometryPrimitives.h"

namespace thalorin::model {

using reef::Quatf;
using reef::Vec3f;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

// A zero-length axis cannot be normalised: the rings then turn about +Z, the
// default axis, as they would with the axis untouched. Axes whose squared length
// leaves the float range are normalised in double.
Vec3f AnemoneModel::bendUnitAxis() const {
    const float lengthSquared = shape_.bendAxis.lengthSquared();
    if (lengthSquared >= FLT_MIN && std::isfinite(lengthSquared)) {
        return shape_.bendAxis / std::sqrt(lengthSquared);
    }
    const double x = shape_.bendAxis.x;
    const double y = shape_.bendAxis.y;
    const double z = shape_.bendAxis.z;
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length > 0 && std::isfinite(length)) {
        return Vec3f(static_cast<float>(x / length), static_cast<float>(y / length),
                     static_cast<float>(z / length));
    }
    return Vec3f(0.0f, 0.0f, 1.0f);
}

// Centre, orientation, height fraction and radius of ring i of N.
// Degenerate parameters are caught where they would divide by zero:
// N = 0 leaves only ring 0 (at the origin, height fraction 0), a bodyHeight of 0
// (or one too small for its spacing e to be representable) uses the ring count
// that bodyHeight / e stands for, and ring 0 always has bottomRadius
// (middleHeight 0 would otherwise make it 0 / 0).
AnemoneModel::Ring AnemoneModel::ringAt(int64_t i) const {
    const int N = shape_.heightSegments;
    const float fi = static_cast<float>(i);
    const float e = N > 0 ? shape_.bodyHeight / static_cast<float>(N) : 0.0f;

    Ring ring;
    const float A = shape_.bendAngle * kDegreesToRadians;
    const float R = shape_.bodyHeight / A;
    // A bend so slight that R overflows is indistinguishable from straight.
    if (shape_.bendAngle != 0.0f && std::isfinite(R)) {
        const float phi = N > 0 ? fi * (A / static_cast<float>(N)) : 0.0f;
        const double phiD = phi;
        ring.frame.centre = Vec3f(R * static_cast<float>(std::cos(phiD)) - R,
                                  R * static_cast<float>(std::sin(phiD)), 0.0f);
        const Vec3f axis = bendUnitAxis();
        const double half = phi / 2.0f;
        const float s = static_cast<float>(std::sin(half));
        ring.frame.orientation =
            Quatf(axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half)));
    } else {
        ring.frame.centre = Vec3f(0.0f, e * fi, 0.0f);
        ring.frame.orientation = Quatf::identity();
    }

    // fraction * bodyHeight / e, the number of ring intervals up to a height fraction.
    const auto intervalsUpTo = [&](float fraction) {
        const float intervals = fraction * shape_.bodyHeight / e;
        return intervals > 0.0f && std::isfinite(intervals) ? intervals
                                                            : fraction * static_cast<float>(N);
    };
    ring.v = N > 0 ? fi / static_cast<float>(N) : 0.0f;
    if (shape_.middleHeight >= ring.v) {
        const float t = i == 0 ? 0.0f : fi / intervalsUpTo(shape_.middleHeight);
        ring.radius = shape_.bottomRadius + (shape_.middleRadius - shape_.bottomRadius) * t;
    } else {
        const float below = intervalsUpTo(1.0f - shape_.middleHeight);
        const float t = below != 0.0f ? static_cast<float>(N - i) / below : 0.0f;
        ring.radius = shape_.middleRadius + (shape_.topRadius - shape_.middleRadius) * (1.0f - t);
    }
    return ring;
}

AnemoneModel::Frame AnemoneModel::topFrame() const {
    return ringAt(shape_.heightSegments).frame;
}

void AnemoneModel::buildBody() {
    const int N = shape_.heightSegments;
    if (N < 0) {
        return;
    }
    const int n = shape_.radialSegments;
    if (n >= 0) {
        // Walls, sole disc and dome; fixes the array sizes up front.
        const size_t ringVertices = static_cast<size_t>(n) + 1;
        const size_t domeRings = N > 0 ? static_cast<size_t>(N - N / 2 + 1) : 0;
        const size_t vertices = (static_cast<size_t>(N) + 1 + domeRings) * ringVertices + 1 +
                                ringVertices + bodyPositions_.size();
        bodyPositions_.reserve(vertices);
        bodyNormals_.reserve(vertices);
        bodyTexCoords_.reserve(vertices);
        bodyHeights_.reserve(vertices);
        bodyIndices_.reserve(bodyIndices_.size() +
                             (static_cast<size_t>(N) + domeRings) * 6 * static_cast<size_t>(n) +
                             3 * static_cast<size_t>(n));
    }
    for (int64_t i = 0; i <= N; ++i) {
        const Ring ring = ringAt(i);
        const Frame& frame = ring.frame;
        const bool waves = shape_.soleClamp >= ring.v;
        const float clampMinusV = shape_.soleClamp - ring.v;
        addRing(bodyTarget_, n, frame.centre, ring.v, i > 0, waves, shape_.numWaves,
                shape_.waveSize, clampMinusV, -1.0f, frame.orientation, ring.radius);
        if (i == 0) {
            addSoleDisc(bodyTarget_, n, frame.centre, waves, shape_.numWaves, shape_.waveSize,
                        clampMinusV, -1.0f, frame.orientation, ring.radius);
        } else if (i == N) {
            addDomeCap(bodyTarget_, ring.radius, frame.centre, n, N, shape_.capScale, -1.0f,
                       frame.orientation);
        }
    }
}

// Heights run from 0 at the sole to 1 at the top: the tentacle tips, or the top
// of the dome when there are no tentacles. A divisor of 0 or below (a body lying
// at or under y = 0) leaves the heights unscaled.
void AnemoneModel::normaliseHeights() {
    const float divisor = tentacleHeights_.empty()
                              ? maxBodyHeight_
                              : *std::max_element(tentacleHeights_.begin(), tentacleHeights_.end());
    if (!(divisor > 0.0f)) {
        return;
    }
    for (float& h : bodyHeights_) {
        h /= divisor;
    }
    for (float& h : tentacleHeights_) {
        h /= divisor;
    }
}

}  // namespace thalorin::model
