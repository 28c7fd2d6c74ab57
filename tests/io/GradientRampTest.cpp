// The gradient ramp against texel values worked out by hand from the drawing
// rules: a texel is covered when its centre x + 0.5 lies in [left, right), its
// colour is interpolated at the centre and stored in 8 bits.
#include "io/GradientRamp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "model/AnemoneModel.h"

namespace {

using reef::Color;
using thalorin::io::GradientRamp;

using Bytes = std::array<int, 3>;

Color bytes(int r, int g, int b) {
    return Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f);
}

// Texels are multiples of 1/255: compare them as bytes.
std::vector<Bytes> texelBytes(const GradientRamp& ramp) {
    std::vector<Bytes> out;
    for (const Color& c : ramp.texels()) {
        const Bytes b = {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                         int(std::lround(c.b * 255))};
        EXPECT_EQ(bytes(b[0], b[1], b[2]), c) << "not an 8-bit value";
        out.push_back(b);
    }
    return out;
}

const Color kBlack(0, 0, 0);
const Color kWhite(1, 1, 1);
const Color kRed(1, 0, 0);
const Color kGreen(0, 1, 0);
const Color kBlue(0, 0, 1);

TEST(GradientRamp, TexelsFollowTheDrawingRules) {
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::vector<Color> colors;
        std::vector<float> starts;
        int width;
        std::vector<Bytes> texels;
    } cases[] = {
        // Centres 0.5 .. 3.5 of 4: t = 1/8, 3/8, 5/8, 7/8 of 255 = 31.875, 95.625, ...
        {"black to white",
         {kBlack, kWhite},
         {0, 1},
         4,
         {{32, 32, 32}, {96, 96, 96}, {159, 159, 159}, {223, 223, 223}}},
        // Span [1, 3) drawn from red at x = 3 to blue at x = 1: centre 1.5 is
        // 3/4 of the way to blue, 63.75 and 191.25.
        {"reversed span swaps its colours",
         {kRed, kBlue},
         {0.75f, 0.25f},
         4,
         {{0, 0, 0}, {64, 0, 191}, {191, 0, 64}, {0, 0, 0}}},
        // Red to green over all four, then green at x = 4 to blue at x = 2 over the right half.
        {"later pair over an earlier one",
         {kRed, kGreen, kBlue},
         {0, 1, 0.5f},
         4,
         {{223, 32, 0}, {159, 96, 0}, {0, 64, 191}, {0, 191, 64}}},
        {"columns no pair covers stay black",
         {kWhite, kWhite},
         {0.25f, 0.5f},
         4,
         {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}}},
        // Edges 0.5 and 1.5: centre 0.5 is in, centre 1.5 is out.
        {"edge on a centre",
         {kWhite, kWhite},
         {0.125f, 0.375f},
         4,
         {{255, 255, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        // 0.5 * 255 = 127.5 rounds up.
        {"channels clamped and rounded",
         {Color(-1, 2, 0.5f), Color(-1, 2, 0.5f)},
         {0, 1},
         2,
         {{0, 255, 128}, {0, 255, 128}}},
        {"pair with a NaN start skipped",
         {kWhite, kWhite, kRed},
         {0, nan, 0.5f},
         2,
         {{0, 0, 0}, {0, 0, 0}}},
        {"extra colours without starts unused",
         {kWhite, kWhite, kRed},
         {0, 1},
         2,
         {{255, 255, 255}, {255, 255, 255}}},
        {"one stop", {kWhite}, {0}, 4, {{0, 0, 0}}},
        {"no width", {kWhite, kWhite}, {0, 1}, 0, {{0, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texelBytes(GradientRamp(c.colors, c.starts, c.width)), c.texels);
    }
}

// Linear filtering between texel centres, clamped at both ends.
TEST(GradientRamp, ReadsLikeTheShaders) {
    const GradientRamp ramp({kBlack, kWhite}, {0, 1}, 4);  // texels 32, 96, 159, 223
    const struct {
        const char* name;
        float height;
        float grey;  // in 1/255
    } cases[] = {
        {"left edge", 0.0f, 32},
        {"first centre", 0.125f, 32},
        {"between the middle centres", 0.5f, 127.5f},
        {"a quarter past a centre", 0.1875f, 48},  // u * 4 - 0.5 = 0.25: 32 + 64 / 4
        {"last centre", 0.875f, 223},
        {"right edge", 1.0f, 223},
        {"below 0", -3.0f, 32},
        {"above 1", 7.0f, 223},
        {"NaN", std::nanf(""), 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Color color = ramp.at(c.height);
        EXPECT_NEAR(color.r * 255, c.grey, 1e-3f);
        EXPECT_EQ(color.r, color.g);
        EXPECT_EQ(color.r, color.b);
    }
}

// The model's start gradient in the default window's ramp of 875 texels:
// (80, 33, 20) at the left edge, the pink stop at 0.63, white at the right.
TEST(GradientRamp, TheModelsStartGradient) {
    const thalorin::AnemoneModel model;
    const GradientRamp ramp(model.gradientColors, model.gradientStarts, 875);
    ASSERT_EQ(ramp.texels().size(), 875u);
    EXPECT_EQ(ramp.at(0), bytes(80, 33, 20));
    EXPECT_EQ(ramp.at(0.63f), bytes(238, 128, 157));
    EXPECT_EQ(ramp.at(1), bytes(255, 255, 255));
}

// Stop 0 moved to 0.2: the first pair starts at x = 175, so the 175
// texels left of it stay black.
TEST(GradientRamp, AFirstStopPastTheEdgeLeavesTheLeftBlack) {
    const thalorin::AnemoneModel model;
    std::vector<float> starts = model.gradientStarts;
    starts[0] = 0.2f;
    const GradientRamp ramp(model.gradientColors, starts, 875);
    const std::vector<Bytes> texels = texelBytes(ramp);
    for (size_t x = 0; x < 175; ++x) {
        ASSERT_EQ(texels[x], (Bytes{0, 0, 0})) << "texel " << x;
    }
    EXPECT_EQ(texels[175], (Bytes{80, 33, 20}));
    EXPECT_EQ(ramp.at(0.1f), kBlack);
}

}  // namespace
