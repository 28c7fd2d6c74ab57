// Fractal noise: lattice zeros, the octave sum, range, periodicity, continuity
// and determinism, and no overflow for coordinates far from the origin.

#include "render/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>

namespace thalorin::test {
namespace {

using reef::Vec2f;

// Gradient noise is zero at integer points, since each corner contributes its gradient dotted with
// a zero offset. Octaves double the coordinates, so integers stay integers in every octave.
TEST(PerlinNoise, IsZeroOnEveryLatticePoint) {
    // The argument is the octave count, as the octave-sum test below shows with 1 and 3.
    const render::PerlinNoise noise(40);
    const struct {
        const char* name;
        float x, y;
    } cases[] = {
        {"origin", 0, 0},          {"inside the table", 3, 7},
        {"negative", -5, -200},    {"past the table's wrap", 256, 511},
        {"far away", 1e6f, -3e7f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noise.noise(c.x, c.y), 0.0f);
        EXPECT_EQ(noise.fbm(Vec2f(c.x, c.y)), 0.0f);
    }
}

// Exact equality: fbm must sum octaves in this order, with amplitudes 0.5, 0.25, 0.125 at
// frequencies 1, 2 and 4, to give bit-identical floats.
TEST(PerlinNoise, FbmSumsOctavesOfHalvingAmplitudeAndDoublingFrequency) {
    const render::PerlinNoise one(1);
    const render::PerlinNoise three(3);
    const Vec2f points[] = {{0.3f, 1.7f}, {12.25f, -4.6f}, {200.9f, 3.1f}};
    for (const Vec2f& p : points) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        // One octave is the plain noise at half amplitude.
        EXPECT_EQ(one.fbm(p), 0.5f * one.noise(p.x, p.y));
        float sum = 0;
        sum += 0.5f * three.noise(p.x, p.y);
        sum += 0.25f * three.noise(p.x * 2, p.y * 2);
        sum += 0.125f * three.noise(p.x * 4, p.y * 4);
        EXPECT_EQ(three.fbm(p), sum);
    }
}

// A 200 x 200 grid over x from -3 to about 11.55 and y from -5 to about 13.25, about 14 by 18
// cells.
TEST(PerlinNoise, StaysWithinRangeAndIsNotFlat) {
    const render::PerlinNoise noise(40);
    float largest = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            const float x = i * 0.0731f - 3;
            const float y = j * 0.0917f - 5;
            const float n = noise.noise(x, y);
            const float f = noise.fbm(Vec2f(x, y));
            ASSERT_LE(std::fabs(n), 1.0f) << x << ", " << y;
            ASSERT_LE(std::fabs(f), 1.0f) << x << ", " << y;
            // Only the single-octave noise is tracked here; the fbm value is only checked for
            // range.
            largest = std::fmax(largest, std::fabs(n));
        }
    }
    // Gradient noise of this kind reaches well past 0.5 somewhere in 200 cells.
    EXPECT_GT(largest, 0.5f);
}

// The lattice repeats every 256 cells on both axes, and negative coordinates wrap into the same
// table.
TEST(PerlinNoise, RepeatsEvery256CellsIncludingNegativeCoordinates) {
    const render::PerlinNoise noise(1);
    // Dyadic fractions: adding 256 keeps every bit of the cell offset.
    const float xs[] = {0.375f, 17.5f, 255.75f};
    const float y = 2.625f;
    for (const float x : xs) {
        SCOPED_TRACE(x);
        EXPECT_EQ(noise.noise(x + 256, y), noise.noise(x, y));
        EXPECT_EQ(noise.noise(x - 256, y), noise.noise(x, y));
        // Here the axes swap roles, and y is shifted by -512, two full periods.
        EXPECT_EQ(noise.noise(y, x - 512), noise.noise(y, x));
    }
}

TEST(PerlinNoise, IsContinuousAcrossCellBorders) {
    const render::PerlinNoise noise(1);
    // A step of 0.001 on each side of the border.
    const float eps = 1e-3f;
    for (int cell = -3; cell <= 3; ++cell) {
        SCOPED_TRACE(cell);
        const float border = static_cast<float>(cell);
        const float along = 0.37f + cell;
        // The corners' gradients have length at most sqrt(2): the value moves
        // by at most about 3 * eps across the border.
        EXPECT_NEAR(noise.noise(border - eps, along), noise.noise(border + eps, along), 4 * eps);
        EXPECT_NEAR(noise.noise(along, border - eps), noise.noise(along, border + eps), 4 * eps);
    }
}

TEST(PerlinNoise, SameSeedSameValuesOtherSeedOtherValues) {
    // The second argument sets the seed; a and b both use the default one.
    const render::PerlinNoise a(40), b(40), other(40, 533);
    bool differs = false;
    for (int i = 0; i < 64; ++i) {
        const Vec2f p(i * 0.173f, i * 0.311f + 0.5f);
        EXPECT_EQ(a.fbm(p), b.fbm(p));
        // A single differing point is enough to tell the seeds apart.
        differs = differs || a.fbm(p) != other.fbm(p);
    }
    EXPECT_TRUE(differs);
}

TEST(PerlinNoise, FarCoordinatesAndManyOctavesStayFinite) {
    const struct {
        const char* name;
        int octaves;
        Vec2f p;
    } cases[] = {
        {"beyond the int range", 40, {3e12f, 0.3f}},
        {"negative beyond the int range", 40, {0.7f, -5e15f}},
        {"255 octaves", 255, {0.1f, 0.2f}},
        {"255 octaves from a small fraction", 255, {1e-30f, 3.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 255 is the largest count a uint8_t holds. With frequencies doubling, the last octave
        // scales coordinates by 2^254, far past the largest float (about 2^128), yet the sum must
        // stay finite and within 1.
        const float value = render::PerlinNoise(static_cast<uint8_t>(c.octaves)).fbm(c.p);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_LE(std::fabs(value), 1.0f);
    }
}

}  // namespace
}  // namespace thalorin::test
