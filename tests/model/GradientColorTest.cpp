// The gradient's colour at a height against values worked out by hand from
// how the strip is drawn (one quad per pair of stops, in list order, over
// black) and read (at the height clamped to 0..1). No window width enters.
#include "model/GradientColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/AnemoneModel.h"

namespace {

using reef::Color;
using thalorin::model::gradientColorAt;

const Color kBlack(0, 0, 0);
const Color kWhite(1, 1, 1);
const Color kRed(1, 0, 0);
const Color kGreen(0, 1, 0);
const Color kBlue(0, 0, 1);

void expectColorNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
}

TEST(GradientColor, AtAndBetweenStopsAsTheStripIsDrawn) {
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::vector<Color> colors;
        std::vector<float> starts;
        float height;
        Color expected;
    } cases[] = {
        {"first stop", {kBlack, kWhite}, {0, 1}, 0.0f, kBlack},
        {"last stop", {kBlack, kWhite}, {0, 1}, 1.0f, kWhite},
        {"a quarter of the way", {kBlack, kWhite}, {0, 1}, 0.25f, Color(0.25f, 0.25f, 0.25f)},
        // Pair (1, 2) runs from green at 0.5 to blue at 1: 0.75 is half way.
        {"the middle stop", {kRed, kGreen, kBlue}, {0, 0.5f, 1}, 0.5f, kGreen},
        {"half way along the second pair",
         {kRed, kGreen, kBlue},
         {0, 0.5f, 1},
         0.75f,
         Color(0, 0.5f, 0.5f)},
        // Drawn from red at 0.75 to blue at 0.25: 0.375 is 3/4 of the way to blue.
        {"reversed pair", {kRed, kBlue}, {0.75f, 0.25f}, 0.375f, Color(0.25f, 0, 0.75f)},
        // Red to green over everything, then green at 1 to blue at 0.5 over it.
        {"later pair over an earlier one",
         {kRed, kGreen, kBlue},
         {0, 1, 0.5f},
         0.625f,
         Color(0, 0.25f, 0.75f)},
        {"earlier pair where the later one does not reach",
         {kRed, kGreen, kBlue},
         {0, 1, 0.5f},
         0.25f,
         Color(0.75f, 0.25f, 0)},
        {"left of every pair", {kWhite, kWhite}, {0.25f, 0.5f}, 0.125f, kBlack},
        {"right of every pair", {kWhite, kWhite}, {0.25f, 0.5f}, 0.75f, kBlack},
        {"below 0 reads 0", {kRed, kBlue}, {0, 1}, -3.0f, kRed},
        {"above 1 reads 1", {kRed, kBlue}, {0, 1}, 7.0f, kBlue},
        {"NaN reads 0", {kRed, kBlue}, {0, 1}, nan, kRed},
        {"channels clamped before they are mixed",
         {Color(-1, 2, 0.5f), kBlack},
         {0, 1},
         0.5f,
         Color(0, 0.5f, 0.25f)},
        {"pair with a NaN start covers nothing",
         {kWhite, kWhite, kRed},
         {0, nan, 0.5f},
         0.25f,
         kBlack},
        {"pair of no width covers nothing", {kWhite, kRed}, {0.5f, 0.5f}, 0.5f, kBlack},
        {"colours without starts unused", {kWhite, kWhite, kRed}, {0, 1}, 0.5f, kWhite},
        {"one stop", {kWhite}, {0}, 0.0f, kBlack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectColorNear(gradientColorAt(c.colors, c.starts, c.height), c.expected);
    }
}

// The model's start gradient: each stop's own colour at its start, exactly.
TEST(GradientColor, TheModelsStartGradientHoldsItsStops) {
    const thalorin::model::AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    ASSERT_EQ(look.gradient.colors.size(), look.gradient.starts.size());
    for (size_t i = 0; i < look.gradient.starts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            gradientColorAt(look.gradient.colors, look.gradient.starts, look.gradient.starts[i]),
            look.gradient.colors[i]);
    }
}

}  // namespace
