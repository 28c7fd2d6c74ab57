#include "render/Lights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using thalorin::render::LightClock;
using thalorin::render::LightOptions;
using thalorin::render::LightRig;
using thalorin::render::lightRigAt;

TEST(Lights, ThirdLightMovesOnThePlaneXEqualsZ) {
    const double halfPi = 1.5707963267948966;
    const LightRig rig = lightRigAt(halfPi);
    EXPECT_NEAR(rig.positions[2].x, -160.0f, 1e-3f);
    EXPECT_NEAR(rig.positions[2].y, 75.0f * std::cos(0.1 * 3.141592653589793) + 75.0f, 1e-3f);
    EXPECT_NEAR(rig.positions[2].z, -160.0f, 1e-3f);
    for (double t : {0.0, 0.7, 12.5, 1000.0}) {
        const LightRig r = lightRigAt(t);
        EXPECT_EQ(r.positions[2].x, r.positions[2].z) << "t = " << t;
    }
}

TEST(Lights, FixedLightAndColours) {
    const LightRig rig = lightRigAt(3.0);
    EXPECT_EQ(rig.positions[0], reef::Vec3f(100, 50, 0));
    EXPECT_EQ(rig.colors[0], reef::Vec3f(0.3f, 0.7f, 0.2f));
    EXPECT_EQ(rig.colors[1], reef::Vec3f(0, 0, 1));
    EXPECT_EQ(rig.colors[2], reef::Vec3f(0, 1, 1));
    const LightRig start = lightRigAt(0.0);
    EXPECT_EQ(start.positions[1], reef::Vec3f(0, 100, 150));
}

// Each light's colour times its strength is what the shaders get; the
// positions follow the time alone.
TEST(Lights, StrengthScalesTheColourTheShadersGet) {
    LightOptions options;
    options.strengths = {0.0f, 2.0f, 0.5f};
    options.colors[1] = reef::Color(1.0f, 0.5f, 0.25f);
    const LightRig rig = lightRigAt(3.0, options);
    EXPECT_EQ(rig.colors[0], reef::Vec3f(0, 0, 0));
    EXPECT_EQ(rig.colors[1], reef::Vec3f(2.0f, 1.0f, 0.5f));
    EXPECT_EQ(rig.colors[2], reef::Vec3f(0, 0.5f, 0.5f));
    EXPECT_EQ(rig.positions, lightRigAt(3.0).positions);
}

// The clock runs with the frame clock while the lights orbit, stands while
// they do not, and runs on from where it stood.
TEST(Lights, TheLightClockStandsWhileTheLightsDoNotOrbit) {
    const struct {
        const char* name;
        std::vector<std::pair<double, bool>> frames;  // frame time, orbit
        std::vector<double> expected;
    } cases[] = {
        // Bit for bit: 0.1 + 0.2 is not 0.3, and the clock must not make it so.
        {"always orbiting", {{0.1, true}, {0.1 + 0.2, true}, {7.77, true}}, {0.1, 0.1 + 0.2, 7.77}},
        {"stopped from the start", {{0.5, false}, {3.0, false}}, {0.0, 0.0}},
        {"stopped, then on again",
         {{1.0, true}, {2.0, false}, {4.0, false}, {5.0, true}, {6.5, true}},
         {1.0, 1.0, 1.0, 1.0, 2.5}},
        {"stopped twice",
         {{1.0, true},
          {2.0, false},
          {3.0, true},
          {4.0, true},
          {5.0, false},
          {9.0, true},
          {10.0, true}},
         {1.0, 1.0, 1.0, 2.0, 2.0, 2.0, 3.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LightClock clock;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const double now = clock.advance(c.frames[i].first, c.frames[i].second);
            EXPECT_EQ(now, c.expected[i]) << "frame " << i;
            EXPECT_EQ(clock.now(), now);
        }
    }
}

}  // namespace
