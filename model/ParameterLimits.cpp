// What a rebuild may build: parameters that are not finite numbers or too
// large are held back, and counts lowered until the model fits kMaxTentacles,
// kMaxVertices and, with tentacle contacts, kMaxTouchingPairs.
#include "model/AnemoneModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace thalorin::model {

namespace {

// The float geometry parameters, with the largest magnitude each is built
// with.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();
// Each with the name the panel shows it by, for the held values.
// The shape and tentacle settings a model builds with, as the tables reach them.
struct Settings {
    ShapeSettings& shape;
    TentacleSettings& tentacles;
};
constexpr struct {
    float& (*of)(Settings);
    float limit;
    const char* name;
} kFloatParameters[] = {
    {[](Settings s) -> float& { return s.shape.bottomRadius; }, AnemoneModel::kMaxLength, "R"},
    {[](Settings s) -> float& { return s.shape.topRadius; }, AnemoneModel::kMaxLength, "r"},
    {[](Settings s) -> float& { return s.shape.bodyHeight; }, AnemoneModel::kMaxLength, "H"},
    {[](Settings s) -> float& { return s.shape.middleRadius; }, AnemoneModel::kMaxLength,
     "middle R"},
    {[](Settings s) -> float& { return s.shape.middleHeight; }, AnemoneModel::kMaxFactor,
     "middle R H"},
    {[](Settings s) -> float& { return s.shape.waveSize; }, AnemoneModel::kMaxFactor, "wave size"},
    {[](Settings s) -> float& { return s.shape.soleClamp; }, AnemoneModel::kMaxFactor,
     "sole clamp"},
    {[](Settings s) -> float& { return s.tentacles.radius; }, AnemoneModel::kMaxLength, "hair R"},
    {[](Settings s) -> float& { return s.tentacles.height; }, AnemoneModel::kMaxLength, "hair H"},
    // Any angle turns the rings to somewhere.
    {[](Settings s) -> float& { return s.shape.bendAngle; }, kUnlimited, "Bend Angle"},
    {[](Settings s) -> float& { return s.shape.capScale; }, AnemoneModel::kMaxFactor,
     "vertical scale"},
};

// The counts that set the amount of geometry.
// Only the tentacle counts change how many capsules touch.
constexpr struct {
    int32_t& (*of)(Settings);
    const char* name;
    bool tentacles;
} kCounts[] = {
    {[](Settings s) -> int32_t& { return s.shape.radialSegments; }, "Radial segments", false},
    {[](Settings s) -> int32_t& { return s.shape.heightSegments; }, "Height segments", false},
    {[](Settings s) -> int32_t& { return s.tentacles.inLine; }, "Hair in line", true},
    {[](Settings s) -> int32_t& { return s.tentacles.lines; }, "Number of lines", true},
};

// Bounds of one capsule at rest, as the physics' broadphase sees it.
struct Box {
    reef::Vec3f min, max;
    size_t chain;
};

struct CellHash {
    size_t operator()(const std::array<int64_t, 3>& c) const {
        return std::hash<int64_t>()(c[0] * 73856093 ^ c[1] * 19349663 ^ c[2] * 83492791);
    }
};

// Pairs of boxes of different chains that overlap, counted up to cap + 1. The
// boxes go into a grid of cells as large as the largest box, each into the at
// most eight cells it reaches; a pair is counted in the cell holding the
// lowest corner of where the two overlap. Crowded cells are full of
// overlapping pairs, so the count passes the cap soon and stops.
size_t overlappingPairs(const std::vector<Box>& boxes, size_t cap) {
    float cell = 0.0f;
    for (const Box& b : boxes) {
        for (int a = 0; a < 3; ++a) {
            cell = std::max(cell, b.max[a] - b.min[a]);
        }
    }
    if (!(cell > 0.0f) || !std::isfinite(cell)) {
        cell = 1.0f;
    }
    using Cell = std::array<int64_t, 3>;
    const auto cellOf = [cell](const reef::Vec3f& p) {
        return Cell{static_cast<int64_t>(std::floor(p.x / cell)),
                    static_cast<int64_t>(std::floor(p.y / cell)),
                    static_cast<int64_t>(std::floor(p.z / cell))};
    };
    std::unordered_map<Cell, std::vector<uint32_t>, CellHash> grid;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        const Cell lo = cellOf(boxes[i].min);
        const Cell hi = cellOf(boxes[i].max);
        for (int64_t x = lo[0]; x <= hi[0]; ++x) {
            for (int64_t y = lo[1]; y <= hi[1]; ++y) {
                for (int64_t z = lo[2]; z <= hi[2]; ++z) {
                    grid[Cell{x, y, z}].push_back(i);
                }
            }
        }
    }
    size_t count = 0;
    for (const auto& [where, members] : grid) {
        for (size_t i = 0; i < members.size(); ++i) {
            const Box& a = boxes[members[i]];
            for (size_t j = i + 1; j < members.size(); ++j) {
                const Box& b = boxes[members[j]];
                if (a.chain == b.chain || a.max.x < b.min.x || b.max.x < a.min.x ||
                    a.max.y < b.min.y || b.max.y < a.min.y || a.max.z < b.min.z ||
                    b.max.z < a.min.z) {
                    continue;
                }
                const reef::Vec3f corner(std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y),
                                         std::max(a.min.z, b.min.z));
                if (cellOf(corner) == where && ++count > cap) {
                    return count;
                }
            }
        }
    }
    return count;
}

// Vertices of a surface as buildBody() makes it with n segments around and N
// ring intervals: rings 0..N, the sole disc's centre and rim, and for N >= 1
// the dome's rings N / 2..N. A ring without vertices counts one.
double surfaceVertices(int64_t n, int64_t N) {
    if (N < 0) {
        return 0.0;
    }
    const double ring = n >= 0 ? static_cast<double>(n) + 1.0 : 1.0;
    const double domeRings = N >= 1 ? static_cast<double>(N - N / 2 + 1) : 0.0;
    return (static_cast<double>(N) + 2.0 + domeRings) * ring + 1.0;
}

}  // namespace

// Vertices the current parameters would make, counted as buildBody() and
// sweepTube() append them (in double: the counts can multiply past 2^64).
double AnemoneModel::plannedVertexCount() const {
    const int64_t N = shape_.heightSegments;
    const int64_t M = tubeSegments();
    double perTentacle = 0.0;
    if (tentacles_.cylindrical) {
        perTentacle = surfaceVertices(M, N);
    } else if (N >= 0) {
        // A tube ring and a tip-sphere ring per step.
        perTentacle = 2.0 * (static_cast<double>(N) + 1.0) * (M >= 0 ? M + 1.0 : 1.0);
    }
    const size_t tentacles = std::min(
        tentaclesInLayout(tentacles_.inLine, tentacles_.lines, kMaxTentacles), kMaxTentacles);
    return surfaceVertices(shape_.radialSegments, N) + static_cast<double>(tentacles) * perTentacle;
}

// Capsules of different tentacles whose bounds overlap at rest, counted up to
// kMaxTouchingPairs + 1: each chain's links stand one step apart along its
// root's up axis, as TentacleChain builds them.
size_t AnemoneModel::touchingPairsAtRest() const {
    const std::vector<TentacleRoot> roots = tentacleRoots();
    const float radius = std::fabs(tentacles_.radius);
    const float halfHeight = std::fabs(tentacles_.height) / 2.0f;
    const float step = 2.0f * tentacles_.radius + tentacles_.height;
    std::vector<Box> boxes;
    boxes.reserve(roots.size() * physics::TentacleChain::kLinkCount);
    for (size_t chain = 0; chain < roots.size(); ++chain) {
        const reef::Quatf& o = roots[chain].orientation;
        const reef::Vec3f across = o.rotate(reef::Vec3f(1, 0, 0));
        const reef::Vec3f along = o.rotate(reef::Vec3f(0, 1, 0));
        const reef::Vec3f through = o.rotate(reef::Vec3f(0, 0, 1));
        reef::Vec3f half;
        for (int a = 0; a < 3; ++a) {
            half[a] = std::fabs(across[a]) * radius + std::fabs(along[a]) * (halfHeight + radius) +
                      std::fabs(through[a]) * radius;
        }
        for (size_t k = 0; k < physics::TentacleChain::kLinkCount; ++k) {
            const reef::Vec3f centre =
                roots[chain].position + along * (step * static_cast<float>(k));
            boxes.push_back({centre - half, centre + half, chain});
        }
    }
    return overlappingPairs(boxes, kMaxTouchingPairs);
}

bool AnemoneModel::fitsGeometryLimits() const {
    return tentaclesInLayout(tentacles_.inLine, tentacles_.lines, kMaxTentacles) <= kMaxTentacles &&
           plannedVertexCount() <= static_cast<double>(kMaxVertices);
}

bool AnemoneModel::fitsLimits() const {
    return fitsGeometryLimits() &&
           (!tentacles_.contacts || touchingPairsAtRest() <= kMaxTouchingPairs);
}

// Lowers `count` to the largest value not below `floor` at which the model
// fits its limits, or to `floor` when none does. Neither the tentacles nor
// the vertices ever fall as a count grows, so a bisection finds it.
void AnemoneModel::lowerToFit(int32_t& count, int32_t floor, bool (AnemoneModel::*fits)() const) {
    if (count <= floor || (this->*fits)()) {
        return;
    }
    int64_t tooMany = count;
    count = floor;
    if (!(this->*fits)()) {
        return;
    }
    count = static_cast<int32_t>(largestFittingBetween(count, floor, tooMany, fits));
}

// The largest count from `fitting` (which fits) up to `tooMany` (which does
// not, or none when below `fitting`) at which the model fits; leaves `count`
// at the last value tried.
int64_t AnemoneModel::largestFittingBetween(int32_t& count, int64_t fitting, int64_t tooMany,
                                            bool (AnemoneModel::*fits)() const) {
    while (tooMany - fitting > 1) {
        const int64_t middle = fitting + (tooMany - fitting) / 2;
        count = static_cast<int32_t>(middle);
        if ((this->*fits)()) {
            fitting = middle;
        } else {
            tooMany = middle;
        }
    }
    return fitting;
}

// A typed-in value must not be able to exhaust memory or time, nor put NaN
// into the geometry. What is limited here is stored back, so the panel, which
// reads through the getters, shows what was built.
void AnemoneModel::limitParameters(const ShapeSettings& lastShape,
                                   const TentacleSettings& lastTentacles) {
    // Copies: the tables reach the settings through references they may write.
    ShapeSettings builtShape = lastShape;
    TentacleSettings builtTentacles = lastTentacles;
    const Settings built{builtShape, builtTentacles};
    heldValues_.clear();
    for (size_t k = 0; k < std::size(kFloatParameters); ++k) {
        float& value = kFloatParameters[k].of(Settings{shape_, tentacles_});
        const float asked = value;
        if (!std::isfinite(value)) {
            value = kFloatParameters[k].of(built);
        }
        const float limit = kFloatParameters[k].limit;
        value = std::clamp(value, -limit, limit);
        if (!(value == asked)) {
            heldValues_.push_back({kFloatParameters[k].name, asked, value});
        }
    }
    if (!std::isfinite(shape_.bendAxis.x) || !std::isfinite(shape_.bendAxis.y) ||
        !std::isfinite(shape_.bendAxis.z)) {
        shape_.bendAxis = lastShape.bendAxis;
    }

    std::array<int32_t, std::size(kCounts)> asked{};
    for (size_t k = 0; k < asked.size(); ++k) {
        asked[k] = kCounts[k].of(Settings{shape_, tentacles_});
    }
    // A setter changes one count: that one is held to what fits with the
    // others as they are, never below its last value, which fitted. Should
    // the model still not fit (the tube kind changed as well), radial
    // segments, rings, tentacles per line and lines give way in that order;
    // with none of them left anything fits.
    for (size_t k = 0; k < std::size(kCounts); ++k) {
        int32_t& count = kCounts[k].of(Settings{shape_, tentacles_});
        const int32_t last = kCounts[k].of(built);
        if (count > last) {
            lowerToFit(count, last,
                       kCounts[k].tentacles ? &AnemoneModel::fitsLimits
                                            : &AnemoneModel::fitsGeometryLimits);
        }
    }
    for (const auto& entry : kCounts) {
        int32_t& count = entry.of(Settings{shape_, tentacles_});
        lowerToFit(count, std::min(count, 0), &AnemoneModel::fitsGeometryLimits);
    }
    // Touching capsules depend on the tentacles alone (a larger capsule, a
    // smaller dome, contacts switched on): fewer tentacles a line, then fewer
    // lines, until they fit; without tentacles none touch.
    if (tentacles_.contacts) {
        lowerToFit(tentacles_.inLine, std::min(tentacles_.inLine, 0), &AnemoneModel::fitsLimits);
        lowerToFit(tentacles_.lines, std::min(tentacles_.lines, 0), &AnemoneModel::fitsLimits);
    }
    for (size_t k = 0; k < asked.size(); ++k) {
        const int32_t built = kCounts[k].of(Settings{shape_, tentacles_});
        if (built != asked[k]) {
            heldValues_.push_back(
                {kCounts[k].name, static_cast<double>(asked[k]), static_cast<double>(built)});
        }
    }
    assert(fitsLimits() && "a model without segments or tentacles always fits");
}

// The limits read the model's own settings: `settings` stand in for them
// while counting.
std::optional<int32_t> AnemoneModel::largestCount(const std::string& name,
                                                  const AnemoneSettings& settings) {
    const ShapeSettings builtShape = shape_;
    const TentacleSettings builtTentacles = tentacles_;
    shape_ = settings.shape;
    tentacles_ = settings.tentacles;
    const std::optional<int32_t> largest = largestCountAsBuilt(name);
    shape_ = builtShape;
    tentacles_ = builtTentacles;
    return largest;
}

std::optional<int32_t> AnemoneModel::largestCountAsBuilt(const std::string& name) {
    const auto entry = std::find_if(std::begin(kCounts), std::end(kCounts),
                                    [&](const auto& c) { return name == c.name; });
    if (entry == std::end(kCounts)) {
        return std::nullopt;
    }
    int32_t& count = entry->of(Settings{shape_, tentacles_});
    const int32_t kept = count;
    const auto fits = entry->tentacles && tentacles_.contacts ? &AnemoneModel::fitsLimits
                                                              : &AnemoneModel::fitsGeometryLimits;
    // Neither the tentacles, the vertices nor the touching pairs fall as a
    // count grows (see lowerToFit): double until it does not fit, then halve
    // the gap.
    int64_t fitting = std::max(kept, 0);
    count = static_cast<int32_t>(fitting);
    if (!(this->*fits)()) {
        count = kept;
        return kept;
    }
    int64_t tooMany = -1;
    for (int64_t probe = std::max<int64_t>(fitting, 1); tooMany < 0 && fitting < INT32_MAX;) {
        probe = std::min<int64_t>(probe * 2, INT32_MAX);
        count = static_cast<int32_t>(probe);
        if ((this->*fits)()) {
            fitting = probe;
        } else {
            tooMany = probe;
        }
    }
    fitting = largestFittingBetween(count, fitting, tooMany, fits);
    count = kept;
    return static_cast<int32_t>(fitting);
}

std::string AnemoneModel::heldValuesText() const {
    std::string text;
    for (const HeldValue& held : heldValues_) {
        char values[64];
        std::snprintf(values, sizeof(values), " %g to %g", held.asked, held.built);
        text += (text.empty() ? "Held within the model's limits: " : ", ") +
                std::string(held.name) + values;
    }
    return text;
}

}  // namespace thalorin::model
