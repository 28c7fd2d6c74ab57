#include "render/TentacleDetail.h"

#include <algorithm>
#include <cmath>

namespace thalorin::render {

using reef::Vec3f;

// The widths: at the default view a tentacle is 6 to 10 pixels wide and its
// tip sphere about 7 across. There every second ring along the tube goes and
// most of the tip's rings and columns (a third of the triangles are left),
// which moves an outline by at most a pixel; below that vertices around the
// tube go too. Vertices around a tube that wide are what its outline and
// shading show most: dropping every second one there changes three times as
// many pixels as the rest together.
const std::array<TentacleDetail::Level, TentacleDetail::kLevelCount> TentacleDetail::kLevels = {{
    {24.0f, {1, 1, 1, 1}},
    {6.0f, {2, 1, 4, 3}},
    {3.0f, {2, 2, 4, 3}},
    {0.0f, {4, 3, 10, 3}},
}};

namespace {

// 0, stride, 2 stride, ... and `last` itself, with `also` (those within 0 ..
// last); {0} alone when last is 0.
std::vector<int64_t> keptOf(int64_t last, int stride, const std::vector<int64_t>& also = {}) {
    std::vector<int64_t> kept;
    const int64_t step = std::max(stride, 1);
    for (int64_t k = 0; k < last; k += step) {
        kept.push_back(k);
    }
    kept.push_back(last);
    for (const int64_t k : also) {
        if (k >= 0 && k <= last) {
            kept.push_back(k);
        }
    }
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

// Rows of ring vertices (the first vertex of each), every row joined to the
// one before as the model's rings are: two triangles per pair of kept
// columns, in its order and winding.
void appendBands(std::vector<uint32_t>& out, const std::vector<size_t>& rows, int rowStride,
                 const std::vector<int64_t>& columns, const std::vector<int64_t>& alsoRows = {}) {
    if (rows.empty()) {
        return;
    }
    const std::vector<int64_t> keptRows =
        keptOf(static_cast<int64_t>(rows.size()) - 1, rowStride, alsoRows);
    for (size_t r = 1; r < keptRows.size(); ++r) {
        const size_t a = rows[static_cast<size_t>(keptRows[r - 1])];
        const size_t b = rows[static_cast<size_t>(keptRows[r])];
        for (size_t c = 1; c < columns.size(); ++c) {
            const auto K0 = static_cast<uint32_t>(b + static_cast<size_t>(columns[c - 1]));
            const auto K1 = static_cast<uint32_t>(b + static_cast<size_t>(columns[c]));
            const auto P0 = static_cast<uint32_t>(a + static_cast<size_t>(columns[c - 1]));
            const auto P1 = static_cast<uint32_t>(a + static_cast<size_t>(columns[c]));
            out.insert(out.end(), {K1, P1, K0, P1, P0, K0});
        }
    }
}

std::vector<size_t> rowsFrom(size_t first, size_t count, size_t ring) {
    std::vector<size_t> rows;
    for (size_t k = 0; k < count; ++k) {
        rows.push_back(first + k * ring);
    }
    return rows;
}

}  // namespace

// The layouts of sweepTube (model/TentacleTube.h): rings of M + 1 vertices.
// Tapered: rings 0 .. N, then the tip sphere's N + 1 rings, its first
// joining nothing. Cylindrical: ring 0 (joined to nothing), the root disc (a
// centre and a rim, which ring 1 joins), rings 1 .. N, then the dome's rings
// N / 2 .. N, the first joining ring N unless it is ring 0 of the dome.
std::vector<uint32_t> tubeIndices(const model::TubeSweep& sweep, const TubeDetail& detail) {
    std::vector<uint32_t> out;
    const int64_t M = sweep.M;
    const int64_t N = sweep.N;
    if (M < 0 || N < 0) {
        return out;
    }
    const size_t ring = static_cast<size_t>(M) + 1;
    const size_t rings = static_cast<size_t>(N) + 1;
    const std::vector<int64_t> columns = keptOf(M, detail.columnStride);
    if (!sweep.cylindrical) {
        // Where the tube's end (radius r / 2) runs into the tip sphere (0.7 r)
        // the visible surface changes from one to the other: the rings on
        // either side of that seam stay, so that it does not move. The tube
        // meets it between its last two rings, the sphere where the sine of
        // its ring angle is 5 / 7.
        const double seam = std::asin(5.0 / 7.0) / 3.14159265358979323846 * static_cast<double>(N);
        appendBands(out, rowsFrom(0, rings, ring), detail.ringStride, columns, {N - 1});
        appendBands(out, rowsFrom(rings * ring, rings, ring), detail.tipRingStride,
                    keptOf(M, detail.tipColumnStride),
                    {static_cast<int64_t>(std::floor(seam)), static_cast<int64_t>(std::ceil(seam))});
        return out;
    }
    const size_t centre = ring;
    const size_t rim = centre + 1;
    for (size_t c = 1; c < columns.size(); ++c) {
        out.insert(out.end(), {static_cast<uint32_t>(centre),
                               static_cast<uint32_t>(rim + static_cast<size_t>(columns[c - 1])),
                               static_cast<uint32_t>(rim + static_cast<size_t>(columns[c]))});
    }
    std::vector<size_t> tube = {rim};
    const size_t ringOne = rim + ring;
    for (size_t k = 0; k < static_cast<size_t>(N); ++k) {
        tube.push_back(ringOne + k * ring);
    }
    appendBands(out, tube, detail.ringStride, columns);
    if (N >= 1) {
        // The dome shares ring N with the tube: the same columns keep them joined.
        const size_t domeRings = static_cast<size_t>(N - N / 2 + 1);
        std::vector<size_t> dome = rowsFrom(ringOne + static_cast<size_t>(N) * ring, domeRings, ring);
        if (N / 2 > 0) {
            dome.insert(dome.begin(), tube.back());
        }
        appendBands(out, dome, detail.tipRingStride, columns);
    }
    return out;
}

bool TentacleDetail::readyLevels(const model::AnemoneModel& model) {
    if (model.indexRevision() == indexRevision_) {
        return levelsMatch_;
    }
    indexRevision_ = model.indexRevision();
    levelsMatch_ = false;
    // The list is made anew.
    levels_.clear();
    indices_.clear();
    ++listRevision_;
    const model::TubeSweep sweep = model::tubeSweep(model);
    const model::TriangleMesh& mesh = model.tentacleMesh();
    const size_t V = sweep.vertices;
    const size_t I = sweep.indices;
    const std::vector<uint32_t>& own = mesh.indices();
    if (V == 0 || I == 0 || mesh.positions().size() % V != 0 ||
        own.size() != mesh.positions().size() / V * I) {
        return false;
    }
    for (size_t l = 0; l < kLevelCount; ++l) {
        levelIndices_[l] = tubeIndices(sweep, kLevels[l].detail);
    }
    if (!std::equal(levelIndices_[0].begin(), levelIndices_[0].end(), own.begin(),
                    own.begin() + static_cast<std::ptrdiff_t>(I)) ||
        levelIndices_[0].size() != I) {
        return false;
    }
    tubeVertices_ = V;
    // The tapered tube's widest is its root, r; the tip sphere is 0.7 r.
    tubeRadius_ = std::fabs(sweep.r);
    levelsMatch_ = true;
    return true;
}

const std::vector<uint32_t>* TentacleDetail::indicesFor(const model::AnemoneModel& model,
                                                        const reef::CameraPersp& camera,
                                                        int heightPixels) {
    tubesPerLevel_.fill(0);
    if (!readyLevels(model)) {
        return nullptr;
    }
    const std::vector<Vec3f>& positions = model.tentacleMesh().positions();
    const size_t V = tubeVertices_;
    const size_t tubes = positions.size() / V;
    const Vec3f eye = camera.getEyePoint();
    const Vec3f ahead = camera.getViewDirection().normalized();
    const double halfFov = static_cast<double>(camera.getFov()) * 3.14159265358979323846 / 360.0;
    // Pixels a tube's diameter covers at depth 1.
    const float widthAtUnitDepth = static_cast<float>(
        2.0 * tubeRadius_ * heightPixels / (2.0 * std::tan(halfFov)));
    const float nearest = camera.getNearClip();

    std::vector<uint8_t> levels(tubes);
    for (size_t t = 0; t < tubes; ++t) {
        const float rootDepth = (positions[t * V] - eye).dot(ahead);
        const float tipDepth = (positions[t * V + V - 1] - eye).dot(ahead);
        const float depth = std::min(rootDepth, tipDepth);
        size_t level = 0;
        if (depth > nearest) {
            const float width = widthAtUnitDepth / depth;
            while (level + 1 < kLevelCount && !(width >= kLevels[level].minWidthPixels)) {
                ++level;
            }
        }
        levels[t] = static_cast<uint8_t>(level);
        ++tubesPerLevel_[level];
    }
    if (levels == levels_) {
        return &indices_;
    }
    levels_ = std::move(levels);
    ++listRevision_;
    size_t total = 0;
    for (size_t l = 0; l < kLevelCount; ++l) {
        total += tubesPerLevel_[l] * levelIndices_[l].size();
    }
    indices_.resize(total);
    uint32_t* out = indices_.data();
    for (size_t t = 0; t < tubes; ++t) {
        const std::vector<uint32_t>& list = levelIndices_[levels_[t]];
        const auto first = static_cast<uint32_t>(t * V);
        for (const uint32_t index : list) {
            *out++ = first + index;
        }
    }
    return &indices_;
}

}  // namespace thalorin::render
