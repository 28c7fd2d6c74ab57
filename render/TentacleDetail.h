#pragma once
// The tentacles drawn coarser where they are small on screen ("tentacle
// detail" adaptive): each tube goes through an index list over its own
// vertices that skips rings along it, vertices around them and most rings of
// its tip, chosen from the tube's projected width. The model's vertices and
// indices stay as they are; only what is drawn changes.
// Known limitation: a tube is judged by the nearer of its root and its tip,
// at the tube's full radius, so a tube bent towards the viewer between them
// can be drawn a level coarser than its nearest point would ask.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/Camera.h"
#include "model/AnemoneModel.h"
#include "model/TentacleTube.h"

namespace thalorin::render {

// How coarse a tube is drawn: every ringStride-th ring along it and every
// columnStride-th vertex around a ring, its tip sphere (or dome) every
// tipRingStride-th ring and tipColumnStride-th vertex around; the first and
// last of each are always kept. All 1: the tube's own triangles.
struct TubeDetail {
    int ringStride = 1;
    int columnStride = 1;
    int tipRingStride = 1;
    int tipColumnStride = 1;
};

// One tube's triangles at `detail`, its vertices counted from 0, in the order
// and winding the model's own are (at all strides 1 they are the same list).
std::vector<uint32_t> tubeIndices(const model::TubeSweep& sweep, const TubeDetail& detail);

class TentacleDetail {
public:
    struct Level {
        // Tubes at least this many pixels wide (their full radius's diameter)
        // take this level, or a finer one.
        float minWidthPixels;
        TubeDetail detail;
    };
    // Finest first; the last one takes every tube that is left.
    static constexpr size_t kLevelCount = 4;
    static const std::array<Level, kLevelCount> kLevels;

    // The indices the model's tentacles are drawn through for a frame of
    // `heightPixels` rows seen by `camera`, every tube at the level its width
    // picks. Null when the tentacle mesh is not laid out as the model's
    // current tube counts say (a shape changed but not rebuilt yet): then
    // the tentacles are drawn through their own indices.
    const std::vector<uint32_t>* indicesFor(const model::AnemoneModel& model,
                                            const reef::CameraPersp& camera, int heightPixels);
    // The tubes at each level in the last list made.
    const std::array<size_t, kLevelCount>& tubesPerLevel() const { return tubesPerLevel_; }
    // Changes whenever the list indicesFor() gives changes: a frame whose
    // tubes keep their levels gives the same list, which need not be sent
    // again. Never 0.
    uint64_t listRevision() const { return listRevision_; }

private:
    // Remakes the levels' lists when the model's indices changed; false when
    // the mesh does not match them.
    bool readyLevels(const model::AnemoneModel& model);

    uint64_t indexRevision_ = 0;
    bool levelsMatch_ = false;
    size_t tubeVertices_ = 0;
    float tubeRadius_ = 0;
    std::array<std::vector<uint32_t>, kLevelCount> levelIndices_;
    std::array<size_t, kLevelCount> tubesPerLevel_{};
    // Each tube's level in indices_.
    std::vector<uint8_t> levels_;
    std::vector<uint32_t> indices_;
    uint64_t listRevision_ = 1;
};

}  // namespace thalorin::render
