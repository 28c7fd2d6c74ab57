/*
 * Test assertions that check an anemone model's tentacle mesh for sound numbers and compare two
 * tentacle meshes bit for bit. tentaclesFinite checks that the per-vertex arrays agree in length,
 * that every float is finite, that every index is in range, and also checks the body heights and
 * the ball position. TentacleArrays snapshots one frame's tentacle arrays, taken either from a
 * model or from ReferenceTubes. expectSameBits then compares two such snapshots array by array
 * through sameBits.
 */
#pragma once
// Helpers shared by the tentacle tests.

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "framework/math/Vector.h"
#include "model/AnemoneModel.h"
#include "tests/support/ReferenceTubes.h"

namespace thalorin::test {

// Every number in the tentacle mesh and its heights is finite and every index
// refers to a vertex.
inline testing::AssertionResult tentaclesFinite(const model::AnemoneModel& model) {
    const model::TriangleMesh& mesh = model.tentacleMesh();
    // The position count is the reference length; the other arrays are checked against it first,
    // so the loop below can index them all at i.
    const size_t count = mesh.positions().size();
    if (mesh.normals().size() != count || mesh.texCoords().size() != count ||
        model.tentacleHeights().size() != count) {
        return testing::AssertionFailure() << "array sizes differ";
    }
    for (size_t i = 0; i < count; ++i) {
        const reef::Vec3f& p = mesh.positions()[i];
        const reef::Vec3f& n = mesh.normals()[i];
        const reef::Vec2f& t = mesh.texCoords()[i];
        // All nine floats of a vertex go through one check, and the first non-finite one is
        // reported with its vertex number.
        for (float value : {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, model.tentacleHeights()[i]}) {
            if (!std::isfinite(value)) {
                return testing::AssertionFailure() << "vertex " << i << " holds " << value;
            }
        }
    }
    // Valid indices run from 0 to count - 1, so with 672 vertices an index of 672 already fails.
    for (uint32_t index : mesh.indices()) {
        if (index >= count) {
            return testing::AssertionFailure() << "index " << index << " past the vertices";
        }
    }
    for (float h : model.bodyHeights()) {
        if (!std::isfinite(h)) {
            return testing::AssertionFailure() << "a body height is " << h;
        }
    }
    if (!std::isfinite(model.ballPosition().x) || !std::isfinite(model.ballPosition().y) ||
        !std::isfinite(model.ballPosition().z)) {
        return testing::AssertionFailure() << "the ball is lost";
    }
    return testing::AssertionSuccess();
}

// Whether two arrays hold the same bits, element for element (== would let
// 0 and -0 pass and fail NaN); names the first element that differs.
template <class T>
testing::AssertionResult sameBits(const std::vector<T>& actual, const std::vector<T>& expected) {
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure()
               << actual.size() << " elements instead of " << expected.size();
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        // Byte comparison makes 0.0f and -0.0f differ by their sign bit, while two NaNs with
        // identical bits count as equal.
        if (std::memcmp(&actual[i], &expected[i], sizeof(T)) != 0) {
            return testing::AssertionFailure() << "element " << i << " differs";
        }
    }
    return testing::AssertionSuccess();
}

// The tentacle mesh and its heights, as one frame left them.
struct TentacleArrays {
    std::vector<reef::Vec3f> positions;
    std::vector<reef::Vec3f> normals;
    std::vector<reef::Vec2f> texCoords;
    std::vector<uint32_t> indices;
    std::vector<float> heights;

    // The members are vectors of their own, so the snapshot keeps this frame's values while the
    // model goes on updating.
    explicit TentacleArrays(const model::AnemoneModel& model)
        : positions(model.tentacleMesh().positions()),
          normals(model.tentacleMesh().normals()),
          texCoords(model.tentacleMesh().texCoords()),
          indices(model.tentacleMesh().indices()),
          heights(model.tentacleHeights()) {}
    explicit TentacleArrays(const ReferenceTubes& tubes)
        : positions(tubes.positions),
          normals(tubes.normals),
          texCoords(tubes.texCoords),
          indices(tubes.indices),
          heights(tubes.heights) {}
};

// EXPECT rather than ASSERT: all five arrays are compared even after one fails, and each failure
// is tagged with its array's name.
inline void expectSameBits(const TentacleArrays& actual, const TentacleArrays& expected) {
    EXPECT_TRUE(sameBits(actual.positions, expected.positions)) << "positions";
    EXPECT_TRUE(sameBits(actual.normals, expected.normals)) << "normals";
    EXPECT_TRUE(sameBits(actual.texCoords, expected.texCoords)) << "texture coordinates";
    EXPECT_TRUE(sameBits(actual.indices, expected.indices)) << "indices";
    EXPECT_TRUE(sameBits(actual.heights, expected.heights)) << "heights";
}

}  // namespace thalorin::test
