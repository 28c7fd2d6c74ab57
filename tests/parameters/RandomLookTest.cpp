// Random looks: the generator follows its published algorithm, a seed gives
// the same values everywhere, every value lies within its curated range and
// the panel's limits, and the groups not varied keep their values.
// Variations: small steps of the same rows, within the same ranges.

#include "parameters/RandomLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "parameters/LookTable.h"
#include "tests/support/LookValues.h"

namespace thalorin::test {
namespace {

std::string groupName(parameters::LookGroup group) {
    const char* names[] = {"shape", "tentacles", "colours", "shading"};
    return names[static_cast<int>(group)];
}

double asNumber(const parameters::ParameterValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) {
        return *b ? 1 : 0;
    }
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        return *i;
    }
    return std::get<float>(value);
}

float brightness(const reef::Color& c) {
    return std::max({c.r, c.g, c.b});
}

TEST(LookRandom, FollowsThePublishedAlgorithm) {
    // xoshiro256** with its state filled by splitmix64 from 0; the figures
    // come from a separate implementation of the authors' reference code.
    parameters::LookRandom random(0);
    EXPECT_EQ(random.next(), 0x99ec5f36cb75f2b4ull);
    EXPECT_EQ(random.next(), 0xbf6e1f784956452aull);
    EXPECT_EQ(random.next(), 0x1a5f849d4933e6e0ull);
}

TEST(LookRandom, DistributionsStayInTheirRanges) {
    parameters::LookRandom random(7, "ranges");
    std::set<uint64_t> seenBelowThree;
    for (int i = 0; i < 1000; ++i) {
        const float u = random.unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_EQ(u * 16777216.0f, static_cast<float>(static_cast<uint32_t>(u * 16777216.0f)))
            << "not a multiple of 2^-24";
        ASSERT_EQ(random.below(1), 0u);
        const uint64_t third = random.below(3);
        ASSERT_LT(third, 3u);
        seenBelowThree.insert(third);
        // Just past half the range: a plain remainder would favour the low half.
        ASSERT_LT(random.below((1ull << 63) + 1), (1ull << 63) + 1);
    }
    EXPECT_EQ(seenBelowThree.size(), 3u);
}

// The table's rows name kept entries of the panel, of the kind the row
// draws, inside the entry's limits; the colours rows draw the gradient.
TEST(RandomLook, TableRowsLieWithinThePanelsLimits) {
    const parameters::LookTable table;
    std::set<std::string> labels;
    for (const parameters::LookRange& row : parameters::lookRanges()) {
        SCOPED_TRACE(row.label);
        EXPECT_TRUE(labels.insert(row.label).second) << "listed twice";
        EXPECT_LT(row.min, row.max);
        if (row.group == parameters::LookGroup::Colours) {
            continue;
        }
        const parameters::ParameterEntry* entry = table.find(row.label);
        ASSERT_NE(entry, nullptr) << "no kept entry of the panel";
        const parameters::ParameterValue value = *parameters::readValue(*entry);
        EXPECT_EQ(row.whole, !std::holds_alternative<float>(value));
        if (std::holds_alternative<bool>(value)) {
            EXPECT_EQ(row.min, 0);
            EXPECT_EQ(row.max, 1);
        }
        if (const auto lo = entry->range.min) {
            EXPECT_GE(row.min, *lo);
        }
        if (const auto hi = entry->range.max) {
            EXPECT_LE(row.max, *hi);
        }
    }
}

// The figures come from a separate implementation of the generator: "r" is
// 50 + 45 u for the first u of the stream seed 42 ^ FNV-1a("r"), rounded to a
// float; "num waves" 4 + below(13) of its own stream.
TEST(RandomLook, ASeedGivesTheSameValuesEverywhere) {
    const parameters::LookSettings look =
        parameters::randomLook(parameters::LookSettings(), 42, parameters::VariedGroups());
    const float r = std::get<float>(lookValue(look, "r"));
    uint32_t bits = 0;
    std::memcpy(&bits, &r, sizeof bits);
    EXPECT_EQ(bits, 0x4256e6f0u) << r;  // 53.72552490234375
    EXPECT_EQ(std::get<int32_t>(lookValue(look, "num waves")), 11);
    EXPECT_EQ(std::get<bool>(lookValue(look, "hair cylindrical")), true);

    EXPECT_EQ(parameters::randomLook(parameters::LookSettings(), 42, parameters::VariedGroups()),
              look);
    EXPECT_NE(parameters::randomLook(parameters::LookSettings(), 43, parameters::VariedGroups()),
              look);
}

// Over many seeds and every combination of the four switches: varied values
// within their rows, the others as they were, the gradient dark at the sole
// and light at the tips, and each varied value the same whatever else varies.
TEST(RandomLook, ValuesStayInRangeAndFixedGroupsStay) {
    const parameters::LookTable table;
    const parameters::LookSettings base = table.look();
    for (int32_t seed : {0, 1, 2, 99, 12345, parameters::kMaxLookSeed}) {
        for (int64_t i = seed; i < int64_t(seed) + 60 && i <= parameters::kMaxLookSeed; ++i) {
            const parameters::LookSettings all =
                parameters::randomLook(base, int32_t(i), parameters::VariedGroups());
            for (int locks = 0; locks < 16; ++locks) {
                parameters::VariedGroups vary;
                vary.shape = locks & 1;
                vary.tentacles = locks & 2;
                vary.colours = locks & 4;
                vary.shading = locks & 8;
                SCOPED_TRACE("seed " + std::to_string(i) + ", switches " + std::to_string(locks));
                const parameters::LookSettings look =
                    parameters::randomLook(base, int32_t(i), vary);
                std::set<std::string> drawn;
                for (const parameters::LookRange& row : parameters::lookRanges()) {
                    if (row.group == parameters::LookGroup::Colours) {
                        continue;
                    }
                    drawn.insert(row.label);
                    const parameters::ParameterValue value = lookValue(look, row.label);
                    if (!vary.varies(row.group)) {
                        ASSERT_EQ(value, lookValue(base, row.label))
                            << row.label << " changed in " << groupName(row.group);
                        continue;
                    }
                    ASSERT_EQ(value, lookValue(all, row.label)) << row.label;
                    const double number = asNumber(value);
                    ASSERT_GE(number, row.min) << row.label;
                    ASSERT_LE(number, row.max) << row.label;
                    ASSERT_EQ(parameters::limitedValue(*table.find(row.label), value), value)
                        << row.label << " outside the panel's limits";
                }
                const bool colours = vary.colours;
                ASSERT_EQ(lookValue(look, "Diffuse") == lookValue(base, "Diffuse"), !colours);
                for (const auto& [label, value] : lookValues(look)) {
                    if (!drawn.count(label) && label != "Diffuse") {
                        ASSERT_EQ(value, lookValue(base, label)) << label << " is no look's value";
                    }
                }
                if (!colours) {
                    ASSERT_EQ(look.anemone.gradient.colors, base.anemone.gradient.colors);
                    ASSERT_EQ(look.anemone.gradient.starts, base.anemone.gradient.starts);
                    continue;
                }
                ASSERT_EQ(look.anemone.gradient.colors, all.anemone.gradient.colors);
                const size_t stops = look.anemone.gradient.colors.size();
                ASSERT_GE(stops, 3u);
                ASSERT_LE(stops, 6u);
                ASSERT_EQ(look.anemone.gradient.starts.size(), stops);
                ASSERT_EQ(look.anemone.gradient.starts.front(), 0.0f);
                ASSERT_EQ(look.anemone.gradient.starts.back(), 1.0f);
                ASSERT_LE(brightness(look.anemone.gradient.colors.front()), 0.35f);
                ASSERT_EQ(brightness(look.anemone.gradient.colors.back()), 1.0f);
                for (size_t s = 1; s < stops; ++s) {
                    ASSERT_LT(look.anemone.gradient.starts[s - 1], look.anemone.gradient.starts[s]);
                    ASSERT_LT(brightness(look.anemone.gradient.colors[s - 1]),
                              brightness(look.anemone.gradient.colors[s]));
                    for (float channel :
                         {look.anemone.gradient.colors[s].r, look.anemone.gradient.colors[s].g,
                          look.anemone.gradient.colors[s].b}) {
                        ASSERT_GE(channel, 0.0f);
                        ASSERT_LE(channel, 1.0f);
                    }
                }
            }
        }
    }
}

// [SECTION] Variations

// Hue in degrees, saturation and value of a colour.
struct Hsv {
    double hue, saturation, value;
};
Hsv hsvOf(const reef::Color& c) {
    const double mx = std::max({c.r, c.g, c.b});
    const double chroma = mx - std::min({c.r, c.g, c.b});
    double hue = 0;
    if (chroma > 0) {
        if (mx == c.r) {
            hue = 60 * std::fmod((c.g - c.b) / chroma + 6, 6.0);
        } else if (mx == c.g) {
            hue = 60 * ((c.b - c.r) / chroma + 2);
        } else {
            hue = 60 * ((c.r - c.g) / chroma + 4);
        }
    }
    return {hue, mx > 0 ? chroma / mx : 0, mx};
}
double hueDistance(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

const parameters::LookRange& row(const std::string& label) {
    for (const parameters::LookRange& range : parameters::lookRanges()) {
        if (label == range.label) {
            return range;
        }
    }
    throw std::runtime_error("no row " + label);
}
// The largest step a variation of `strength` may take on a row: that share
// of its range, and one more for counts.
double largestStep(const parameters::LookRange& range, double strength) {
    return strength * (range.max - range.min) + (range.whole ? 1.0 : 0.0);
}

// Over the defaults and random looks as centres, many seeds, the eight cells,
// every combination of the switches and strengths from small to whole: each
// varied value within its row and the panel's limits and at most a step from
// the centre; counts whole; the groups not varied and the values no row names
// as they were; the gradient and the tint stepped by at most the strength's
// share of their rows.
TEST(Variation, StaysWithinItsRangesAndStepsByItsStrength) {
    const parameters::LookTable table;
    std::vector<parameters::LookSettings> centres = {parameters::LookSettings()};
    for (int32_t seed : {3, 77, 4096}) {
        centres.push_back(
            parameters::randomLook(parameters::LookSettings(), seed, parameters::VariedGroups()));
    }
    for (const double strength : {0.1, parameters::kDefaultVariationStrength, 1.0}) {
        SCOPED_TRACE("strength " + std::to_string(strength));
        // Steps seen for each row, to check that they reach about the strength's share of it.
        std::map<std::string, std::set<double>> steps;
        for (size_t c = 0; c < centres.size(); ++c) {
            const parameters::LookSettings& centre = centres[c];
            for (int32_t seed : {0, 1, 2, 5, 1000, parameters::kMaxLookSeed}) {
                for (uint32_t index = 0; index < 8; ++index) {
                    for (int locks = 0; locks < 16; ++locks) {
                        parameters::VariedGroups vary;
                        vary.shape = locks & 1;
                        vary.tentacles = locks & 2;
                        vary.colours = locks & 4;
                        vary.shading = locks & 8;
                        SCOPED_TRACE("centre " + std::to_string(c) + ", seed " +
                                     std::to_string(seed) + ", cell " + std::to_string(index) +
                                     ", switches " + std::to_string(locks));
                        const parameters::LookSettings varied =
                            parameters::variation(centre, seed, index, vary, strength);
                        std::set<std::string> rows;
                        for (const parameters::LookRange& range : parameters::lookRanges()) {
                            if (range.group == parameters::LookGroup::Colours) {
                                continue;
                            }
                            rows.insert(range.label);
                            const parameters::ParameterValue value = lookValue(varied, range.label);
                            const parameters::ParameterValue was = lookValue(centre, range.label);
                            if (!vary.varies(range.group)) {
                                ASSERT_EQ(value, was)
                                    << range.label << " changed in " << groupName(range.group);
                                continue;
                            }
                            ASSERT_EQ(value.index(), was.index()) << range.label;
                            const double number = asNumber(value);
                            // A float value is the row's end rounded to float at most.
                            ASSERT_GE(number, static_cast<float>(range.min)) << range.label;
                            ASSERT_LE(number, static_cast<float>(range.max)) << range.label;
                            ASSERT_EQ(parameters::limitedValue(*table.find(range.label), value),
                                      value)
                                << range.label << " outside the panel's limits";
                            const double step = number - asNumber(was);
                            // Floats are rounded once more than the step.
                            ASSERT_LE(std::fabs(step), largestStep(range, strength) + 1e-4)
                                << range.label;
                            steps[range.label].insert(step);
                        }
                        for (const auto& [label, value] : lookValues(varied)) {
                            if (!rows.count(label) && label != "Diffuse") {
                                ASSERT_EQ(value, lookValue(centre, label))
                                    << label << " is no row's value";
                            }
                        }
                        if (!vary.colours) {
                            ASSERT_EQ(lookValue(varied, "Diffuse"), lookValue(centre, "Diffuse"));
                            ASSERT_EQ(varied.anemone.gradient.colors,
                                      centre.anemone.gradient.colors);
                            ASSERT_EQ(varied.anemone.gradient.starts,
                                      centre.anemone.gradient.starts);
                            continue;
                        }
                        const size_t stops = varied.anemone.gradient.colors.size();
                        ASSERT_EQ(varied.anemone.gradient.starts.size(), stops);
                        ASSERT_GE(stops, 3u);
                        ASSERT_LE(stops, 6u);
                        // The stop count's row spans 3.
                        ASSERT_LE(std::abs(int(stops) - int(centre.anemone.gradient.colors.size())),
                                  std::max<int>(1, int(std::lround(3 * strength))));
                        for (size_t s = 1; s < stops; ++s) {
                            ASSERT_LE(varied.anemone.gradient.starts[s - 1],
                                      varied.anemone.gradient.starts[s]);
                        }
                        for (const reef::Color& colour : varied.anemone.gradient.colors) {
                            for (float channel : {colour.r, colour.g, colour.b}) {
                                ASSERT_GE(channel, 0.0f);
                                ASSERT_LE(channel, 1.0f);
                            }
                        }
                        // The sole keeps its place: its hue moves by the hue's step
                        // alone, its saturation and brightness by theirs.
                        const Hsv sole = hsvOf(varied.anemone.gradient.colors.front());
                        const Hsv soleWas = hsvOf(centre.anemone.gradient.colors.front());
                        // The rows' spans: hue 360, saturation 0.5, sole brightness 0.23,
                        // hue turn 100, tint saturation 0.25.
                        ASSERT_LE(hueDistance(sole.hue, soleWas.hue), strength * 360.0 + 0.01);
                        ASSERT_LE(std::fabs(sole.saturation - soleWas.saturation),
                                  strength * 0.5 + 1e-4);
                        ASSERT_LE(std::fabs(sole.value - soleWas.value), strength * 0.23 + 1e-4);
                        // The tint: the hue's and the hue turn's steps, and its own saturation's.
                        const Hsv tint = hsvOf(std::get<reef::Color>(lookValue(varied, "Diffuse")));
                        const Hsv tintWas =
                            hsvOf(std::get<reef::Color>(lookValue(centre, "Diffuse")));
                        ASSERT_LE(hueDistance(tint.hue, tintWas.hue),
                                  std::min(180.0, strength * (360.0 + 100.0)) + 0.01);
                        ASSERT_LE(std::fabs(tint.saturation - tintWas.saturation),
                                  strength * 0.25 + 1e-4);
                        ASSERT_NEAR(tint.value, tintWas.value, 1e-5);
                    }
                }
            }
        }
        // Counts move by whole numbers, one either way among them when steps
        // are short (long ones spread over too many numbers for these draws);
        // other values by fractions of up to about the strength's share of
        // their range.
        for (const auto& [label, seen] : steps) {
            SCOPED_TRACE(label);
            const parameters::LookRange& range = row(label);
            if (range.whole) {
                for (double step : seen) {
                    EXPECT_EQ(step, std::round(step));
                }
                if (strength > parameters::kDefaultVariationStrength) {
                    continue;
                }
                EXPECT_EQ(seen.count(1.0), 1u);
                if (range.max - range.min > 1) {
                    EXPECT_EQ(seen.count(-1.0), 1u);
                }
            } else {
                const double largest =
                    std::max(std::fabs(*seen.begin()), std::fabs(*seen.rbegin()));
                EXPECT_GT(largest, 0.8 * std::min(strength, 0.5) * (range.max - range.min));
            }
        }
    }
}

// A cell is the same for the same seed and index, and another for another
// of either; the rows draw from streams of their own: "r" steps by
// (2u - 1) 45 s from the defaults' 70, s the strength and u the first draw of
// the stream seeded with the seed above the index and named "variation r".
// Out of its bounds, or NaN, the strength is held to them.
TEST(Variation, TheSameSeedAndIndexGiveTheSameCell) {
    const parameters::LookSettings centre = parameters::LookSettings();
    const parameters::LookSettings cell =
        parameters::variation(centre, 42, 3, parameters::VariedGroups());
    EXPECT_EQ(parameters::variation(centre, 42, 3, parameters::VariedGroups()), cell);
    EXPECT_NE(parameters::variation(centre, 42, 4, parameters::VariedGroups()), cell);
    EXPECT_NE(parameters::variation(centre, 43, 3, parameters::VariedGroups()), cell);
    parameters::LookRandom stream((uint64_t(42) << 32) | 3, "variation r");
    const double u = stream.unit();
    EXPECT_NEAR(std::get<float>(lookValue(cell, "r")),
                70 + (2 * u - 1) * 45 * parameters::kDefaultVariationStrength, 1e-4);
    const struct {
        double strength;
        double held;
    } strengths[] = {
        {0.1, 0.1},
        {0.5, 0.5},
        {0.0, parameters::kMinVariationStrength},
        {-3.0, parameters::kMinVariationStrength},
        {std::nan(""), parameters::kMinVariationStrength},
        {7.0, parameters::kMaxVariationStrength},
    };
    for (const auto& s : strengths) {
        SCOPED_TRACE(s.strength);
        const parameters::LookSettings stepped =
            parameters::variation(centre, 42, 3, parameters::VariedGroups(), s.strength);
        // A step past the row's end (50 ... 95) turns back, and stops at the other.
        const double step = (2 * u - 1) * 45 * s.held;
        const double expected =
            std::clamp(70 + step >= 50 && 70 + step <= 95 ? 70 + step : 70 - step, 50.0, 95.0);
        EXPECT_NEAR(std::get<float>(lookValue(stepped, "r")), expected, 1e-4);
    }
}

// Values outside their rows come into them; a value at an end of its row
// moves inwards; a gradient of fewer or more stops than 3..6 moves one stop
// towards them, its ends kept.
TEST(Variation, BringsValuesIntoTheirRows) {
    parameters::LookSettings centre = parameters::LookSettings();
    ASSERT_TRUE(setLookValue(centre, "r", 300.0f));         // row 50 ... 95
    ASSERT_TRUE(setLookValue(centre, "Hair in line", 60));  // row 14 ... 36
    ASSERT_TRUE(setLookValue(centre, "Bend Angle", 0.0f));  // the row's low end
    const struct {
        const char* name;
        std::vector<float> starts;
        size_t stops;
    } gradients[] = {
        {"two stops", {0.0f, 1.0f}, 3},
        {"eight stops", {0.0f, 0.1f, 0.2f, 0.4f, 0.5f, 0.7f, 0.9f, 1.0f}, 7},
    };
    for (const auto& g : gradients) {
        SCOPED_TRACE(g.name);
        centre.anemone.gradient.starts = g.starts;
        centre.anemone.gradient.colors.assign(g.starts.size(), reef::Color(0.5f, 0.2f, 0.1f));
        bool bendMoved = false;
        for (uint32_t index = 0; index < 8; ++index) {
            const parameters::LookSettings varied =
                parameters::variation(centre, 9, index, parameters::VariedGroups(), 0.1);
            const float r = std::get<float>(lookValue(varied, "r"));
            EXPECT_GE(r, 50.0f);
            EXPECT_LE(r, 95.0f);
            const int32_t inLine = std::get<int32_t>(lookValue(varied, "Hair in line"));
            EXPECT_GE(inLine, 34);  // 36 less a step of at most 2
            EXPECT_LE(inLine, 36);
            const float bend = std::get<float>(lookValue(varied, "Bend Angle"));
            EXPECT_GE(bend, 0.0f);
            EXPECT_LE(bend, 3.5f);
            bendMoved = bendMoved || bend > 0.0f;
            ASSERT_EQ(varied.anemone.gradient.colors.size(), g.stops);
            ASSERT_EQ(varied.anemone.gradient.starts.size(), g.stops);
            EXPECT_EQ(varied.anemone.gradient.starts.front(), 0.0f);
            EXPECT_EQ(varied.anemone.gradient.starts.back(), 1.0f);
        }
        EXPECT_TRUE(bendMoved);
    }
}

}  // namespace
}  // namespace thalorin::test
