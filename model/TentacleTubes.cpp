// The tentacles: where their chains stand on the dome, and the tube meshes
// swept along the chains, concurrently.
#include "model/AnemoneModel.h"

// [SECTION] Tentacle layout
// [SECTION] One tube
// [SECTION] Tubes concurrently

#include <btBulletDynamicsCommon.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "model/TentacleTube.h"

namespace thalorin::model {

using reef::Quatf;
using reef::Vec3f;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

}  // namespace

// [SECTION] Tentacle layout

// How many tentacles the lines hold when the first one holds inLine:
// line c holds ceil(inLine / ((c - 1) 0.5 + 1)). Counting stops as soon as
// the total passes `limit`.
size_t AnemoneModel::tentaclesInLayout(int32_t inLine, int32_t lines, size_t limit) {
    size_t total = 0;
    for (int64_t c = 1; c <= lines && total <= limit; ++c) {
        const float K = static_cast<float>(static_cast<float>(inLine) /
                                           (static_cast<double>(c - 1) * 0.5 + 1.0));
        if (!(K > 0.0f)) {
            break;  // later lines hold fewer still
        }
        // (float)i < K holds for i = 0 .. ceil(K) - 1 while K is small enough
        // for i to be exact, which any K within the limit is.
        total += K > static_cast<float>(limit) ? limit + 1 : static_cast<size_t>(std::ceil(K));
    }
    return total;
}

// Every chain leaves together, so the world's pairs can go in one sweep
// instead of being searched once per body (slow with thousands of links).
void AnemoneModel::destroyTentacleChains() {
    if (!tentacleChains_.empty()) {
        physicsWorld_.dropOverlappingPairs();
    }
    tentacleChains_.clear();
}

// The tentacles in line itself when its layout fits kMaxTentacles, otherwise the largest
// smaller value whose layout does: the lines keep their proportions and only
// get sparser. Past kMaxTentacles lines even one tentacle a line does not fit;
// placeTentacles() then stops at the limit (rebuild() never lets that happen).
int32_t AnemoneModel::budgetedInLine() const {
    if (tentacles_.inLine <= 0 ||
        tentaclesInLayout(tentacles_.inLine, tentacles_.lines, kMaxTentacles) <= kMaxTentacles) {
        return tentacles_.inLine;
    }
    int32_t fits = 1;  // largest value known to fit (or the floor of 1)
    int32_t tooMany = tentacles_.inLine;
    while (tooMany - fits > 1) {
        const int32_t middle = fits + (tooMany - fits) / 2;
        if (tentaclesInLayout(middle, tentacles_.lines, kMaxTentacles) <= kMaxTentacles) {
            fits = middle;
        } else {
            tooMany = middle;
        }
    }
    return fits;
}

// Lines of roots at latitudes c / (L + 2) of the dome's quarter arc, each root
// turned to stand along the dome's outward normal.
std::vector<AnemoneModel::TentacleRoot> AnemoneModel::tentacleRoots() const {
    std::vector<TentacleRoot> roots;
    const int32_t L = tentacles_.lines;
    const int32_t perLine = budgetedInLine();
    if (L < 1 || perLine < 1) {
        return roots;
    }
    const Frame top = topFrame();
    roots.reserve(tentaclesInLayout(perLine, L, kMaxTentacles));

    const float R = shape_.topRadius;
    const float f = shape_.capScale;
    const float step = static_cast<float>((kPi / 2.0) / (static_cast<double>(L) + 2.0));
    const Vec3f up(0.0f, 1.0f, 0.0f);
    for (int64_t c = 1; c <= L && roots.size() < kMaxTentacles; ++c) {
        const float e = static_cast<float>(c) * step;
        const float sinE = static_cast<float>(std::sin(static_cast<double>(e)));
        const float cosE = static_cast<float>(std::cos(static_cast<double>(e)));
        const float X = f * R + f * R * sinE;
        const float rho = R * cosE;
        const Quatf tilt = Quatf::fromTo(up, Vec3f(0.0f, R * sinE, f * R * cosE).normalized());
        const float K = static_cast<float>(static_cast<float>(perLine) /
                                           (static_cast<double>(c - 1) * 0.5 + 1.0));
        const double cSquared = static_cast<double>(c) * static_cast<double>(c);
        const float phase = static_cast<float>(cSquared * kPi / 6.0);
        const Vec3f lineCentre = top.centre + top.orientation.rotate(Vec3f(0.0f, X, 0.0f));

        for (int64_t i = 0; static_cast<float>(i) < K && roots.size() < kMaxTentacles; ++i) {
            const float psi = static_cast<float>(static_cast<double>(i) * kTwoPi) / K + phase;
            const double halfPsi = psi / 2.0f;
            const Quatf yaw(0.0f, static_cast<float>(std::sin(halfPsi)), 0.0f,
                            static_cast<float>(std::cos(halfPsi)));
            const Quatf turned = top.orientation * yaw;
            const Vec3f root = lineCentre + turned.rotate(Vec3f(0.0f, 0.0f, 1.0f)) * rho;
            if (!std::isfinite(root.x) || !std::isfinite(root.y) || !std::isfinite(root.z)) {
                continue;  // a dome too large for floats has no place to put it
            }
            roots.push_back({root, turned * tilt});
        }
    }
    return roots;
}

// One capsule chain per root.
void AnemoneModel::placeTentacles() {
    const std::vector<TentacleRoot> roots = tentacleRoots();
    destroyTentacleChains();
    physicsWorld_.setTentacleContacts(tentacles_.contacts);
    tentacleChains_.reserve(roots.size());
    for (const TentacleRoot& root : roots) {
        const Quatf& o = root.orientation;
        tentacleChains_.emplace_back(btVector3(root.position.x, root.position.y, root.position.z),
                                     btQuaternion(o.x, o.y, o.z, o.w), physicsWorld_,
                                     tentacles_.radius, tentacles_.height);
    }
}

// [SECTION] One tube

namespace {

// Vertices and indices of one tube as sweepTube() appends them (see the
// primitives): rings of M + 1 vertices, joined by 6 M indices each.
void countTube(TubeSweep& s) {
    const int64_t M = s.M;
    const int64_t N = s.N;
    if (N < 0) {
        return;  // no rings at all
    }
    const size_t ring = M >= 0 ? static_cast<size_t>(M) + 1 : 0;
    const size_t band = M > 0 ? 6 * static_cast<size_t>(M) : 0;
    const size_t rings = static_cast<size_t>(N) + 1;
    if (!s.cylindrical) {
        // Tube rings, then as many tip-sphere rings; each but the first of
        // either joins the one before.
        s.vertices = 2 * rings * ring;
        s.indices = 2 * static_cast<size_t>(N) * band;
        return;
    }
    // Rings, the root disc (its centre even without a rim, and a fan of M
    // triangles), and for N >= 1 the dome's rings N / 2 .. N, of which ring 0
    // (only there for N = 1) joins nothing.
    s.vertices = rings * ring + 1 + ring;
    s.indices = static_cast<size_t>(N) * band + (M >= 0 ? 3 * static_cast<size_t>(M) : 0);
    if (N >= 1) {
        const size_t domeRings = static_cast<size_t>(N - N / 2 + 1);
        s.vertices += domeRings * ring;
        s.indices += (N / 2 == 0 ? domeRings - 1 : domeRings) * band;
    }
}

}  // namespace

TubeSweep tubeSweep(const AnemoneModel& model) {
    const int M = model.tubeSegments();
    const int N = model.shape().heightSegments;
    const float r = model.tentacles().radius;
    const float bodyHeight = model.shape().bodyHeight;
    TubeSweep s;
    s.M = M;
    s.N = N;
    s.cylindrical = model.tentacles().cylindrical;
    s.r = r;
    // Cone normals: the tube narrows by r / 2 over a length of bodyHeight.
    s.narrowing = r / 2.0f - r;
    const float L = std::sqrt(s.narrowing * s.narrowing + bodyHeight * bodyHeight);
    if (L > 0.0f && std::isfinite(L)) {
        s.ny = s.narrowing / L;
        s.nr = bodyHeight / L;
    } else {
        // Squares outside the float range (or both zero): the same in double.
        const double a = s.narrowing;
        const double b = bodyHeight;
        const double length = std::sqrt(a * a + b * b);
        if (length > 0.0 && std::isfinite(length)) {
            s.ny = static_cast<float>(a / length);
            s.nr = static_cast<float>(b / length);
        }
    }
    s.domeFlattening = 2.0f * model.shape().capScale;
    s.arc.reset(N);
    for (int64_t i = 0; i <= N; ++i) {
        // Without height segments the one ring is the tip.
        s.t.push_back(N > 0 ? static_cast<double>(i) / N : 1.0);
        s.v.push_back(N > 0 ? static_cast<float>(i) / static_cast<float>(N) : 1.0f);
        s.h.push_back((N > 0 ? static_cast<float>(i) * 100.0f / static_cast<float>(N) : 100.0f) +
                      model.maxBodyHeight());
    }
    countTube(s);
    return s;
}

LinkCentres linkCentres(const physics::TentacleChain& chain) {
    LinkCentres p;
    for (size_t k = 0; k < physics::TentacleChain::kLinkCount; ++k) {
        p[k] = chain.linkCentre(k);
    }
    return p;
}

// Segments around a tube ring: 30 % of the body's, truncated.
int AnemoneModel::tubeSegments() const {
    return static_cast<int>(static_cast<double>(shape_.radialSegments) * 0.3);
}

int AnemoneModel::readyTubeAngles() {
    const int M = tubeSegments();
    if (tubeAngles_.segments() != M) {
        tubeAngles_.reset(M);
    }
    return M;
}

// [SECTION] Tubes concurrently

namespace {

// Tubes per task: enough to outweigh the scheduling, few enough for both
// cores to get work at the default 52.
constexpr size_t kTubesPerTask = 4;

// Tube t's share of the tentacle arrays: vertices t V .. (t + 1) V - 1 and
// indices t I .. (t + 1) I - 1, the indices only counted when in place.
GeometryRange tubeRange(const TriangleMesh::Arrays& mesh, float* heights, size_t t,
                        const TubeSweep& sweep, bool indicesInPlace, bool constantsInPlace) {
    const size_t V = sweep.vertices;
    const size_t I = sweep.indices;
    GeometryRange range;
    range.positions = mesh.positions + t * V;
    range.normals = mesh.normals + t * V;
    range.texCoords = mesh.texCoords + t * V;
    range.heights = heights + t * V;
    range.indices = indicesInPlace ? nullptr : mesh.indices + t * I;
    range.constantsInPlace = constantsInPlace;
    range.firstVertex = t * V;
    range.vertexCapacity = V;
    range.indexCapacity = I;
    return range;
}

// The largest of finite heights, in eight independent lanes the compiler can
// keep in vector registers. Which of equal values wins does not show.
float largestHeight(const float* h, size_t count) {
    constexpr size_t kLanes = 8;
    if (count < kLanes) {
        float largest = count > 0 ? h[0] : 0.0f;
        for (size_t k = 1; k < count; ++k) {
            largest = largest < h[k] ? h[k] : largest;
        }
        return largest;
    }
    float lanes[kLanes];
    std::copy(h, h + kLanes, lanes);
    size_t k = kLanes;
    for (; k + kLanes <= count; k += kLanes) {
        for (size_t j = 0; j < kLanes; ++j) {
            lanes[j] = lanes[j] < h[k + j] ? h[k + j] : lanes[j];
        }
    }
    for (; k < count; ++k) {
        lanes[0] = lanes[0] < h[k] ? h[k] : lanes[0];
    }
    float largest = lanes[0];
    for (size_t j = 1; j < kLanes; ++j) {
        largest = largest < lanes[j] ? lanes[j] : largest;
    }
    return largest;
}

}  // namespace

// Every chain of two links or more, in the chains' order.
void AnemoneModel::readTubeKnots() {
    tubeKnots_.clear();
    for (const physics::TentacleChain& chain : tentacleChains_) {
        if (chain.linkCount() < 2) {
            continue;
        }
        tubeKnots_.push_back(linkCentres(chain));
    }
}

bool AnemoneModel::TubeConstants::operator==(const TubeConstants& o) const {
    return counts == o.counts && ringHeights.size() == o.ringHeights.size() &&
           std::memcmp(ringHeights.data(), o.ringHeights.data(),
                       ringHeights.size() * sizeof(float)) == 0;
}

// Reads nothing of the physics world: only tubeKnots_, so that it can run
// while the world steps.
void AnemoneModel::fillTubes() {
    const int M = readyTubeAngles();
    const TubeSweep sweep = tubeSweep(*this);
    const size_t tubes = tubeKnots_.size();
    const TubeCounts counts{M, shape_.heightSegments, tentacles_.cylindrical, tubes};
    const bool indicesInPlace = indicesFilledFor_ == counts;
    constantsFilling_ = TubeConstants{counts, sweep.h};
    constantsInPlace_ = constantsScaledFor_ == constantsFilling_;
    if (!constantsInPlace_) {
        constantsScaledFor_.reset();  // about to be overwritten
    }
    const bool constantsInPlace = constantsInPlace_;
    const TriangleMesh::Arrays mesh =
        tentacleMesh_.resize(tubes * sweep.vertices, tubes * sweep.indices);
    tentacleHeights_.resize(tubes * sweep.vertices);
    float* heights = tentacleHeights_.data();
    tubeLargestHeights_.resize(tubes);

    const auto fill = [&](const tbb::blocked_range<size_t>& part) {
        TentacleSpline spline;  // this task's scratch
        for (size_t t = part.begin(); t != part.end(); ++t) {
            GeometryRange range =
                tubeRange(mesh, heights, t, sweep, indicesInPlace, constantsInPlace);
            sweepTube(range, spline, tubeKnots_[t], sweep, tubeAngles_);
            assert(range.vertexCount == sweep.vertices && range.indexCount == sweep.indices &&
                   "a tube's count differs from countTube()");
            if (!constantsInPlace) {
                tubeLargestHeights_[t] = largestHeight(range.heights, sweep.vertices);
            }
        }
    };
    tbb::parallel_for(tbb::blocked_range<size_t>(0, tubes, kTubesPerTask), fill);
    if (!indicesInPlace) {
        indexRevision_ = nextIndexRevision();
    }
    indicesFilledFor_ = counts;
}

// Divides the tentacle heights by the largest, when it is above 0 (rebuild()
// divides by normaliseHeights()). Heights are finite numbers, so the largest
// of the tubes' largest is the one std::max_element finds, whatever their
// order. Heights the fill found in place are scaled already. Every tube's
// heights are its rings' heights, the same for every tube, as long as none is
// negative or not a number (the body's sole at 0 keeps them from it): the
// vertices of such a ring take their own y.
void AnemoneModel::scaleTentacleHeights() {
    if (constantsInPlace_ || tentacleHeights_.empty()) {
        return;
    }
    const float largest = largestHeight(tubeLargestHeights_.data(), tubeLargestHeights_.size());
    if (!(largest > 0.0f)) {
        keepScaledConstants();  // they stay as filled
        return;
    }
    float* heights = tentacleHeights_.data();
    tbb::parallel_for(tbb::blocked_range<size_t>(0, tentacleHeights_.size(), 4096),
                      [&](const tbb::blocked_range<size_t>& part) {
                          for (size_t k = part.begin(); k != part.end(); ++k) {
                              heights[k] /= largest;
                          }
                      });
    keepScaledConstants();
}

void AnemoneModel::keepScaledConstants() {
    const std::vector<float>& ringHeights = constantsFilling_->ringHeights;
    if (std::all_of(ringHeights.begin(), ringHeights.end(), [](float h) { return h >= 0.0f; })) {
        constantsScaledFor_ = constantsFilling_;
    }
}

}  // namespace thalorin::model
