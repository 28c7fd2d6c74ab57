// Random looks: the generator follows its published algorithm, a seed gives
// the same values everywhere, every value lies within its curated range and
// the panel's limits, and the groups not varied keep their values.

#include "panel/RandomLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "panel/StandaloneParameters.h"

namespace thalorin {
namespace {

const std::vector<std::string> kNormalMaps = {"bumps", "cells", "ridges"};

std::string groupName(LookGroup group) {
    const char* names[] = {"shape", "tentacles", "colours", "shading"};
    return names[static_cast<int>(group)];
}

const ParameterEntry* keptEntry(const StandaloneParameters& parameters, const std::string& label) {
    for (const ParameterEntry* entry : parameters.entries()) {
        if (entry->label == label && keepsValue(*entry)) {
            return entry;
        }
    }
    return nullptr;
}

double asNumber(const ParameterValue& value) {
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
    LookRandom random(0);
    EXPECT_EQ(random.next(), 0x99ec5f36cb75f2b4ull);
    EXPECT_EQ(random.next(), 0xbf6e1f784956452aull);
    EXPECT_EQ(random.next(), 0x1a5f849d4933e6e0ull);
}

TEST(LookRandom, DistributionsStayInTheirRanges) {
    LookRandom random(7, "ranges");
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
    StandaloneParameters parameters(kNormalMaps);
    std::set<std::string> labels;
    for (const LookRange& row : lookRanges()) {
        SCOPED_TRACE(row.label);
        EXPECT_TRUE(labels.insert(row.label).second) << "listed twice";
        EXPECT_LT(row.min, row.max);
        if (row.group == LookGroup::Colours) {
            continue;
        }
        const ParameterEntry* entry = keptEntry(parameters, row.label);
        ASSERT_NE(entry, nullptr) << "no kept entry of the panel";
        const ParameterValue value = *readValue(*entry);
        EXPECT_EQ(row.whole, !std::holds_alternative<float>(value));
        if (std::holds_alternative<bool>(value)) {
            EXPECT_EQ(row.min, 0);
            EXPECT_EQ(row.max, 1);
        }
        if (const auto lo = optionNumber(entry->options, "min")) {
            EXPECT_GE(row.min, *lo);
        }
        if (const auto hi = optionNumber(entry->options, "max")) {
            EXPECT_LE(row.max, *hi);
        }
    }
}

// The figures come from a separate implementation of the generator: "r" is
// 50 + 45 u for the first u of the stream seed 42 ^ FNV-1a("r"), rounded to a
// float; "num waves" 4 + below(13) of its own stream.
TEST(RandomLook, ASeedGivesTheSameValuesEverywhere) {
    StandaloneParameters parameters(kNormalMaps);
    const ParameterState look =
        randomLook(parameters.state(), parameters.entries(), 42, VariedGroups());
    const float r = std::get<float>(*look.find("r"));
    uint32_t bits = 0;
    std::memcpy(&bits, &r, sizeof bits);
    EXPECT_EQ(bits, 0x4256e6f0u) << r;  // 53.72552490234375
    EXPECT_EQ(std::get<int32_t>(*look.find("num waves")), 11);
    EXPECT_EQ(std::get<bool>(*look.find("hair cylindrical")), true);

    EXPECT_EQ(randomLook(parameters.state(), parameters.entries(), 42, VariedGroups()), look);
    EXPECT_NE(randomLook(parameters.state(), parameters.entries(), 43, VariedGroups()), look);
}

// Over many seeds and every combination of the four switches: varied values
// within their rows, the others as they were, the gradient dark at the sole
// and light at the tips, and each varied value the same whatever else varies.
TEST(RandomLook, ValuesStayInRangeAndFixedGroupsStay) {
    StandaloneParameters parameters(kNormalMaps);
    const ParameterState base = parameters.state();
    const auto entries = parameters.entries();
    for (int32_t seed : {0, 1, 2, 99, 12345, kMaxLookSeed}) {
        for (int64_t i = seed; i < int64_t(seed) + 60 && i <= kMaxLookSeed; ++i) {
            const ParameterState all = randomLook(base, entries, int32_t(i), VariedGroups());
            for (int locks = 0; locks < 16; ++locks) {
                VariedGroups vary;
                vary.shape = locks & 1;
                vary.tentacles = locks & 2;
                vary.colours = locks & 4;
                vary.shading = locks & 8;
                SCOPED_TRACE("seed " + std::to_string(i) + ", switches " + std::to_string(locks));
                const ParameterState look = randomLook(base, entries, int32_t(i), vary);
                std::set<std::string> drawn;
                for (const LookRange& row : lookRanges()) {
                    if (row.group == LookGroup::Colours) {
                        continue;
                    }
                    drawn.insert(row.label);
                    const ParameterValue& value = *look.find(row.label);
                    if (!vary.varies(row.group)) {
                        ASSERT_EQ(value, *base.find(row.label))
                            << row.label << " changed in " << groupName(row.group);
                        continue;
                    }
                    ASSERT_EQ(value, *all.find(row.label)) << row.label;
                    const double number = asNumber(value);
                    ASSERT_GE(number, row.min) << row.label;
                    ASSERT_LE(number, row.max) << row.label;
                    ASSERT_EQ(limitedValue(*keptEntry(parameters, row.label), value), value)
                        << row.label << " outside the panel's limits";
                }
                const bool colours = vary.colours;
                ASSERT_EQ(*look.find("Diffuse") == *base.find("Diffuse"), !colours);
                for (const auto& [label, value] : look.values) {
                    if (!drawn.count(label) && label != "Diffuse") {
                        ASSERT_EQ(value, *base.find(label)) << label << " is no look's value";
                    }
                }
                if (!colours) {
                    ASSERT_EQ(look.gradientColors, base.gradientColors);
                    ASSERT_EQ(look.gradientStarts, base.gradientStarts);
                    continue;
                }
                ASSERT_EQ(look.gradientColors, all.gradientColors);
                const size_t stops = look.gradientColors.size();
                ASSERT_GE(stops, 3u);
                ASSERT_LE(stops, 6u);
                ASSERT_EQ(look.gradientStarts.size(), stops);
                ASSERT_EQ(look.gradientStarts.front(), 0.0f);
                ASSERT_EQ(look.gradientStarts.back(), 1.0f);
                ASSERT_LE(brightness(look.gradientColors.front()), 0.35f);
                ASSERT_EQ(brightness(look.gradientColors.back()), 1.0f);
                for (size_t s = 1; s < stops; ++s) {
                    ASSERT_LT(look.gradientStarts[s - 1], look.gradientStarts[s]);
                    ASSERT_LT(brightness(look.gradientColors[s - 1]),
                              brightness(look.gradientColors[s]));
                    for (float channel : {look.gradientColors[s].r, look.gradientColors[s].g,
                                          look.gradientColors[s].b}) {
                        ASSERT_GE(channel, 0.0f);
                        ASSERT_LE(channel, 1.0f);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace thalorin
