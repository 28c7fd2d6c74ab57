// The panel's "Lights" group in the real program: at its defaults the frame
// has the rig of the frame clock with the colours the lights always had; with
// "lights orbit" off the rig stands while the clock runs, and moves on from
// there when it is on again; a light put out darkens the model.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "parameters/ParameterTable.h"
#include "render/Lights.h"
#include "tests/support/ThalorinHarness.h"
#include "tests/support/VectorCompare.h"

namespace {

using reef::Vec3f;

TEST(LightsGroup, AtTheDefaultsTheFrameHasTheRigOfTheFrameClock) {
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 6;
    options.afterUpdate = [](ThalorinHarness& app, int frame) {
        SCOPED_TRACE(frame);
        const thalorin::render::LightRig rig = app.frameInputs().lights;
        EXPECT_EQ(rig.positions, thalorin::render::lightRigAt(app.getElapsedSeconds()).positions);
        const std::array<Vec3f, 3> colours = {Vec3f(0.3f, 0.7f, 0.2f), Vec3f(0, 0, 1),
                                              Vec3f(0, 1, 1)};
        EXPECT_EQ(rig.colors, colours);
    };
    EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
}

TEST(LightsGroup, WithoutOrbitTheRigStandsAndLaterMovesOnFromThere) {
    std::vector<thalorin::render::LightRig> rigs;
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 12;
    const auto orbit = [](ThalorinHarness& app, bool on) {
        const thalorin::parameters::ParameterEntry* entry =
            app.parameterSet()->find("lights orbit");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(thalorin::parameters::storeValue(*entry, on));
    };
    options.beforeUpdate = [&](ThalorinHarness& app, int frame) {
        if (frame == 3) {
            orbit(app, false);
        } else if (frame == 8) {
            orbit(app, true);
        }
    };
    options.afterUpdate = [&](ThalorinHarness& app, int) {
        rigs.push_back(app.frameInputs().lights);
    };
    EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    ASSERT_EQ(rigs.size(), 12u);
    // Frames 3 to 7 keep frame 2's rig while the clock runs 5/60 s on.
    for (int frame = 3; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(rigs[frame].positions, rigs[2].positions);
    }
    EXPECT_NE(rigs[2].positions, rigs[1].positions) << "the lights moved before";
    // On again at frame 8: from where they stood, then 1/60 s a frame.
    for (int frame = 8; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        const thalorin::render::LightRig expected =
            thalorin::render::lightRigAt((2 + frame - 8) / 60.0);
        for (size_t light = 0; light < 3; ++light) {
            thalorin::test::expectVecNear(rigs[frame].positions[light], expected.positions[light],
                                          1e-3);
        }
    }
}

// The sum of every channel of a still, the markers left out: they take
// their light's colour and would darken with it.
TEST(LightsGroup, ALightPutOutDarkensTheModel) {
    const struct {
        const char* name;
        std::vector<std::string> outLights;
    } cases[] = {
        {"all three", {"light 1 strength", "light 2 strength", "light 3 strength"}},
        // The cyan glow through the body.
        {"the third", {"light 3 strength"}},
    };
    std::vector<long long> sums;
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.frames = 3;
    options.afterDraw = [&](ThalorinHarness& app, int frame) {
        if (frame != 2) {
            return;
        }
        const thalorin::parameters::LookSettings defaults = app.parameterSet()->look();
        const auto sum = [&] {
            const thalorin::render::StillImage still = app.renderStill(320, 256);
            long long total = 0;
            for (uint8_t v : still.pixels) {
                total += v;
            }
            return total;
        };
        const auto store = [&](const std::string& label, thalorin::parameters::ParameterValue v) {
            const thalorin::parameters::ParameterEntry* entry = app.parameterSet()->find(label);
            ASSERT_NE(entry, nullptr) << label;
            ASSERT_TRUE(thalorin::parameters::storeValue(*entry, v)) << label;
        };
        store("show light markers", false);
        sums.push_back(sum());
        for (const auto& c : cases) {
            for (const std::string& label : c.outLights) {
                store(label, 0.0f);
            }
            sums.push_back(sum());
            app.parameterSet()->apply(defaults);
            store("show light markers", false);
        }
    };
    EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    ASSERT_EQ(sums.size(), 3u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].name);
        // Well beyond rounding: the model covers thousands of pixels.
        EXPECT_LT(sums[i + 1], sums[0] - 10000);
    }
    EXPECT_LT(sums[1], sums[2]) << "all three out is darker than the third alone";
}

}  // namespace
