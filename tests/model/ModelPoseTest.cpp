// Poses of the model read, shown and blended, a restart that steps as a new
// model, and the times a loop is made from. No GL needed.
#include "model/ModelPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "model/AnemoneModel.h"
#include "model/FixedStepClock.h"
#include "model/LoopPlan.h"
#include "tests/model/ModelTestUtil.h"

namespace thalorin::test {
namespace {

using reef::Quatf;
using reef::Vec3f;

// Whether two poses hold the same bits.
testing::AssertionResult samePose(const model::ModelPose& a, const model::ModelPose& b) {
    if (a.links.size() != b.links.size()) {
        return testing::AssertionFailure() << a.links.size() << " links against " << b.links.size();
    }
    for (size_t i = 0; i < a.links.size(); ++i) {
        if (std::memcmp(&a.links[i], &b.links[i], sizeof a.links[i]) != 0) {
            return testing::AssertionFailure() << "link " << i << " differs";
        }
    }
    if (std::memcmp(&a.ball, &b.ball, sizeof a.ball) != 0) {
        return testing::AssertionFailure() << "the ball differs";
    }
    return testing::AssertionSuccess();
}

// A model built from the defaults and stepped to `ticks` / 60 s.
model::ModelPose poseAfter(model::AnemoneModel& model, long ticks) {
    model::FixedStepClock(model).advanceTo(double(ticks) / 60.0);
    return model.pose();
}

// [SECTION] Restart

// A loop renders from two runs of one model's simulation: the second must
// step as the first, bit for bit, whatever the first went through.
TEST(ModelPose, ARestartedModelStepsAsANewOne) {
    model::AnemoneSettings look;
    model::AnemoneModel fresh;
    fresh.rebuild(look);
    const model::ModelPose expected = poseAfter(fresh, 90);

    const struct {
        const char* name;
        bool throwBall;
        bool secondBuild;
    } cases[] = {
        {"stepped before", false, false},
        {"the ball thrown before", true, false},
        {"built twice before", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model.rebuild(look);
        if (c.secondBuild) {
            model.rebuild(look);
        }
        model::FixedStepClock(model).advanceTo(0.5);
        if (c.throwBall) {
            model.throwBall();
        }
        model.update(0.75f);
        model.restart(look);
        EXPECT_EQ(model.lastUpdateTime(), 0.0f);
        EXPECT_TRUE(samePose(poseAfter(model, 90), expected));
        EXPECT_TRUE(sameBits(model.tentacleMesh().positions(), fresh.tentacleMesh().positions()));
    }
}

// [SECTION] Shown poses

// A pose shown stands in the bodies and the tentacles as if stepped there,
// and the next update goes on from the model's own.
TEST(ModelPose, AShownPoseIsDrawnAndLeavesTheSimulationAsItWas) {
    model::AnemoneSettings look;
    model::AnemoneModel later;
    later.rebuild(look);
    const model::ModelPose shown = poseAfter(later, 120);

    model::AnemoneModel plain;
    plain.rebuild(look);
    poseAfter(plain, 30);
    model::AnemoneModel model;
    model.rebuild(look);
    poseAfter(model, 30);

    model.showPose(shown);
    // The bodies hold a turn as a matrix: read back, it rounds.
    const model::ModelPose readBack = model.pose();
    ASSERT_EQ(readBack.links.size(), shown.links.size());
    for (size_t i = 0; i < shown.links.size(); ++i) {
        EXPECT_EQ(readBack.links[i].position, shown.links[i].position);
        const Quatf& q = readBack.links[i].orientation;
        const Quatf& p = shown.links[i].orientation;
        EXPECT_NEAR(std::fabs(q.x * p.x + q.y * p.y + q.z * p.z + q.w * p.w), 1.0f, 1e-6f);
    }
    EXPECT_EQ(model.ballPosition(), shown.ball);
    // The tubes of a pose rounded through its quaternions are the tubes of
    // the pose: they follow the link centres alone.
    EXPECT_TRUE(sameBits(model.tentacleMesh().positions(), later.tentacleMesh().positions()));
    EXPECT_TRUE(sameBits(model.tentacleHeights(), later.tentacleHeights()));
    // Shown twice: the model's own transforms are still the ones put back.
    model.showPose(plain.pose());
    model.showPose(shown);

    model::FixedStepClock(model).advanceTo(1.0);
    model::FixedStepClock(plain).advanceTo(1.0);
    EXPECT_TRUE(samePose(model.pose(), plain.pose()));
    EXPECT_TRUE(sameBits(model.tentacleMesh().positions(), plain.tentacleMesh().positions()));
}

// [SECTION] Blends

TEST(ModelPose, BlendsMoveLinksAndBallAndTurnTheShortWay) {
    const Quatf quarter = Quatf::fromAxisAngle(Vec3f(0, 0, 1), 1.5707964f);
    model::ModelPose a;
    a.links = {{Vec3f(0, 0, 0), Quatf()}, {Vec3f(1, 2, 3), quarter}};
    a.ball = Vec3f(10, 0, 0);
    model::ModelPose b;
    // The second link's turn given as its negative: the same turn.
    b.links = {{Vec3f(4, 0, 0), quarter},
               {Vec3f(1, 2, 7), Quatf(-quarter.x, -quarter.y, -quarter.z, -quarter.w)}};
    b.ball = Vec3f(20, 0, -10);

    EXPECT_TRUE(samePose(model::blendPoses(a, b, 0), a));
    const model::ModelPose half = model::blendPoses(a, b, 0.5f);
    EXPECT_EQ(half.links[0].position, Vec3f(2, 0, 0));
    EXPECT_EQ(half.links[1].position, Vec3f(1, 2, 5));
    EXPECT_EQ(half.ball, Vec3f(15, 0, -5));
    // An eighth of a turn about z: +x to (cos 45, sin 45, 0).
    const Vec3f x = half.links[0].orientation.rotate(Vec3f(1, 0, 0));
    EXPECT_NEAR(x.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(x.y, 0.70710678f, 1e-6f);
    EXPECT_NEAR(half.links[0].orientation.length(), 1.0f, 1e-6f);
    // The same turn on both sides stays that turn, not a trip round.
    const Vec3f y = half.links[1].orientation.rotate(Vec3f(1, 0, 0));
    EXPECT_NEAR(y.x, 0.0f, 1e-6f);
    EXPECT_NEAR(y.y, 1.0f, 1e-6f);
}

// [SECTION] Loop plans

TEST(LoopPlan, TheTailFollowsTheEndAndWeightsRiseFromZero) {
    const struct {
        const char* name;
        double start;
        size_t count;
        double fps, duration, blend;
        std::vector<double> tailTimes;  // of each blended time, from the start
        std::vector<size_t> tail;
        std::vector<float> weights;
        size_t times;
    } cases[] = {
        // 10 frames from 1 s at 10 a second play 1 s; 0.5 s blend the first
        // 5, with 1.5 .. 1.9 s.
        {"a clip: the tail goes on from the frames", 1, 10, 10, 1, 0.5,
         {1, 1.1, 1.2, 1.3, 1.4}, {10, 11, 12, 13, 14}, {0, 0.2f, 0.4f, 0.6f, 0.8f}, 15},
        // 16 samples of 1 s at 15 a second end at 1 s, the first tail time.
        {"an animation ending on a sample", 0, 16, 15, 1, 0.2,
         {1, 1 + 1 / 15.0, 1 + 2 / 15.0}, {15, 16, 17}, {0, 1 / 3.0f, 2 / 3.0f}, 18},
        // 8 samples of 0.75 s end at 0.7 s; 0.2 s blend 2, with 0.75 and 0.85 s.
        {"an animation ending between samples", 0, 8, 10, 0.75, 0.2,
         {0.75, 0.85}, {8, 9}, {0, 0.5f}, 10},
        {"the whole length", 0, 4, 4, 1, 1,
         {1, 1.25, 1.5, 1.75}, {4, 5, 6, 7}, {0, 0.25f, 0.5f, 0.75f}, 8},
        {"no loop", 0.5, 3, 30, 0.1, 0, {}, {}, {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const model::LoopPlan plan =
            model::loopPlan(c.start, c.count, c.fps, c.duration, c.blend);
        EXPECT_EQ(plan.kept, c.count);
        ASSERT_EQ(plan.times.size(), c.times);
        for (size_t k = 0; k < c.count; ++k) {
            EXPECT_DOUBLE_EQ(plan.times[k], c.start + double(k) / c.fps);
        }
        EXPECT_EQ(plan.tail, c.tail);
        ASSERT_EQ(plan.weights.size(), c.weights.size());
        for (size_t k = 0; k < c.weights.size(); ++k) {
            EXPECT_NEAR(plan.weights[k], c.weights[k], 1e-6f);
            EXPECT_NEAR(plan.times[plan.tail[k]], c.start + c.tailTimes[k], 1e-9);
        }
    }
}

}  // namespace
}  // namespace thalorin::test
