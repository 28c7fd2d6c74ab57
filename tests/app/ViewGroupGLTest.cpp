// The panel's "View" group: the ball and the light markers leave the frame
// and nothing else does; a transparent still is RGBA with the backdrop at
// alpha 0, the scene opaque and its multisampled edges in between; presets,
// undo and "Reset to defaults" keep the group like any other.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/PresetsAndUndo.h"
#include "parameters/ParameterTable.h"
#include "tests/support/ThalorinHarness.h"

namespace {

// Stills of frame 2 at 320x256, one per setting of the View group's entries
// (label and value each), the default first.
std::vector<thalorin::render::StillImage> stillsWith(
    const std::vector<std::vector<std::pair<const char*, bool>>>& settings, int antiAliasing,
    thalorin::render::LightRig* lights = nullptr) {
    std::vector<thalorin::render::StillImage> stills;
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 3;
    options.antiAliasing = antiAliasing;
    options.afterDraw = [&](ThalorinHarness& app, int f) {
        if (f != 2) {
            return;
        }
        if (lights) {
            *lights = app.frameInputs().lights;
        }
        stills.push_back(app.renderStill(320, 256));
        for (const auto& setting : settings) {
            const thalorin::parameters::LookSettings defaults = app.parameterSet()->look();
            for (const auto& [label, value] : setting) {
                const thalorin::parameters::ParameterEntry* entry = app.parameterSet()->find(label);
                ASSERT_NE(entry, nullptr) << label;
                ASSERT_TRUE(thalorin::parameters::storeValue(*entry, value)) << label;
            }
            stills.push_back(app.renderStill(320, 256));
            app.parameterSet()->apply(defaults);
        }
    };
    EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    return stills;
}

const uint8_t* pixel(const thalorin::render::StillImage& still, size_t i) {
    return &still.pixels[i * size_t(still.channels)];
}

}  // namespace

// Without multisampling a pixel is wholly one surface: every pixel the switch
// changes was the ball's black, or a light marker's colour (flat, unlit).
TEST(ViewGroup, TheBallAndTheLightMarkersLeaveTheFrameAndNothingElseDoes) {
    thalorin::render::LightRig lights;
    const std::vector<thalorin::render::StillImage> stills =
        stillsWith({{{"show ball", false}}, {{"show light markers", false}}}, 0, &lights);
    ASSERT_EQ(stills.size(), 3u);
    const auto isMarker = [&](const uint8_t* p) {
        for (const reef::Vec3f& c : lights.colors) {
            const float channels[3] = {c.x, c.y, c.z};
            if (std::equal(p, p + 3, channels, [](uint8_t v, float f) {
                    return std::abs(int(v) - int(std::lround(f * 255))) <= 1;
                })) {
                return true;
            }
        }
        return false;
    };
    const struct {
        const char* name;
        const thalorin::render::StillImage& without;
        std::function<bool(const uint8_t*)> wasIt;
    } cases[] = {
        {"show ball", stills[1], [](const uint8_t* p) { return p[0] + p[1] + p[2] == 0; }},
        {"show light markers", stills[2], isMarker},
    };
    const size_t count = size_t(320) * 256;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t changed = 0, strays = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!std::equal(pixel(stills[0], i), pixel(stills[0], i) + 3, pixel(c.without, i))) {
                ++changed;
                strays += c.wasIt(pixel(stills[0], i)) ? 0 : 1;
            }
        }
        // The ball (30 units at 600) and even a marker (10 units) cover dozens of pixels.
        EXPECT_GT(changed, 20u);
        EXPECT_EQ(strays, 0u);
    }
}

TEST(ViewGroup, ATransparentStillHasTheBackdropClearAndTheSceneOpaque) {
    // The program's multisampling, so that edges have coverage between.
    const std::vector<thalorin::render::StillImage> stills =
        stillsWith({{{"transparent background", true}}}, 5);
    ASSERT_EQ(stills.size(), 2u);
    const thalorin::render::StillImage& opaque = stills[0];
    const thalorin::render::StillImage& clear = stills[1];
    ASSERT_EQ(opaque.channels, 3);
    ASSERT_EQ(clear.channels, 4);
    ASSERT_EQ(clear.pixels.size(), size_t(320) * 256 * 4);
    // Above the horizon, top left: backdrop only. Bottom middle: the floor.
    EXPECT_EQ(pixel(clear, 0)[3], 0);
    const size_t floor = size_t(255) * 320 + 160;
    EXPECT_EQ(pixel(clear, floor)[3], 255);
    size_t clearPixels = 0, opaquePixels = 0, edges = 0, colourMismatches = 0, colourInClear = 0;
    for (size_t i = 0; i < size_t(320) * 256; ++i) {
        const uint8_t* p = pixel(clear, i);
        if (p[3] == 0) {
            ++clearPixels;
            colourInClear += p[0] + p[1] + p[2] == 0 ? 0 : 1;
        } else if (p[3] == 255) {
            ++opaquePixels;
            // A covered pixel is what the opaque still shows there; the two
            // targets may round a resolved channel the other way.
            for (int k = 0; k < 3; ++k) {
                colourMismatches += std::abs(int(p[k]) - int(pixel(opaque, i)[k])) > 1 ? 1 : 0;
            }
        } else {
            ++edges;
        }
    }
    EXPECT_GT(clearPixels, size_t(320) * 256 / 5);
    EXPECT_GT(opaquePixels, size_t(320) * 256 / 5);
    EXPECT_GT(edges, 0u);
    EXPECT_EQ(colourInClear, 0u);
    EXPECT_EQ(colourMismatches, 0u);
}

// Without the floor a transparent still holds the anemone, the ball and the
// markers alone: where the floor was, nothing is drawn, and the rest is as it
// was. Without multisampling the floor's pixels are its flat colour.
TEST(ViewGroup, WithoutTheFloorATransparentStillHoldsTheAnemoneAlone) {
    const std::vector<thalorin::render::StillImage> stills =
        stillsWith({{{"transparent background", true}},
                    {{"transparent background", true}, {"show floor", false}}},
                   0);
    ASSERT_EQ(stills.size(), 3u);
    const thalorin::render::StillImage& withFloor = stills[1];
    const thalorin::render::StillImage& alone = stills[2];
    ASSERT_EQ(alone.channels, 4);
    // Bottom middle: the floor, in front of the sole.
    const size_t floor = size_t(255) * 320 + 160;
    EXPECT_EQ(pixel(withFloor, floor)[3], 255);
    EXPECT_EQ(pixel(alone, floor)[3], 0);
    const uint8_t floorColour[4] = {54, 33, 14, 255};
    size_t kept = 0, gone = 0, strays = 0;
    for (size_t i = 0; i < size_t(320) * 256; ++i) {
        const uint8_t* was = pixel(withFloor, i);
        const uint8_t* now = pixel(alone, i);
        const bool wasFloor = std::equal(was, was + 4, floorColour);
        if (now[3] == 0) {
            gone += wasFloor ? 1 : 0;
            strays += wasFloor || was[3] == 0 ? 0 : 1;
        } else {
            ++kept;
            // The floor hid the bottom of the sole; elsewhere nothing changes.
            strays += wasFloor || std::equal(was, was + 4, now) ? 0 : 1;
        }
    }
    EXPECT_GT(gone, size_t(320) * 256 / 5) << "the floor's pixels";
    EXPECT_GT(kept, 1000u) << "the anemone's pixels";
    EXPECT_EQ(strays, 0u);
}

TEST(ViewGroup, ComesAfterOutputAndPresetsUndoAndResetKeepIt) {
    const auto outcome = ThalorinHarness::runAt(2, [](ThalorinHarness& app) {
        std::vector<std::string> labels;
        for (const thalorin::parameters::ParameterEntry* entry : app.parameterSet()->entries()) {
            labels.push_back(entry->label);
        }
        const auto at = [&](const char* label) {
            return std::find(labels.begin(), labels.end(), label) - labels.begin();
        };
        EXPECT_GT(at("show ball"), at("folder"));
        EXPECT_LT(at("transparent background"), static_cast<long>(labels.size()));

        const thalorin::render::RenderOptions& options = app.look().render;
        EXPECT_TRUE(options.background.showBall);
        EXPECT_TRUE(options.background.showLightMarkers);
        EXPECT_TRUE(options.background.showFloor);
        EXPECT_FALSE(options.still.transparentBackground);
        thalorin::app::PresetsAndUndo& presets = *app.presetsAndUndo();
        ASSERT_TRUE(presets.loadText("a test", R"({"format": "thalorin-preset", "values": {
            "show ball": false, "show light markers": false, "show floor": false,
            "transparent background": true}})"));
        EXPECT_FALSE(options.background.showBall);
        EXPECT_FALSE(options.background.showLightMarkers);
        EXPECT_FALSE(options.background.showFloor);
        EXPECT_TRUE(options.still.transparentBackground);
        ASSERT_TRUE(presets.undo());
        EXPECT_TRUE(options.background.showBall);
        EXPECT_FALSE(options.still.transparentBackground);
        ASSERT_TRUE(presets.redo());
        EXPECT_FALSE(options.background.showBall);
        presets.resetToDefaults();
        EXPECT_TRUE(options.background.showBall);
        EXPECT_TRUE(options.background.showLightMarkers);
        EXPECT_TRUE(options.background.showFloor);
        EXPECT_FALSE(options.still.transparentBackground);
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}
