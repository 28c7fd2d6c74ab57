// A recording made a seamless loop: its first samples blend the tail that
// follows its end into the simulation's own, rewritten in its spool. The
// samples come from a made-up motion, turns about fixed axes at a steady
// pace, where the blend's every pose is known.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "io/SpoolFile.h"
#include "io/SwayRecorder.h"
#include "model/LoopPlan.h"
#include "tests/support/TestImages.h"

namespace {

using thalorin::io::JointPose;
using reef::Quatf;
using reef::Vec3f;

constexpr size_t kJoints = 2;

// The made-up simulation at time t: joint 0 turns about z at `speed` radians
// a second and moves along (1, 2, 0); joint 1 turns about x at half the pace
// and stays.
std::vector<JointPose> motion(double t, double speed) {
    return {{Vec3f(float(t), float(2 * t), 0), Quatf::fromAxisAngle(Vec3f(0, 0, 1), float(speed * t))},
            {Vec3f(0, 1, 0), Quatf::fromAxisAngle(Vec3f(1, 0, 0), float(speed * t / 2))}};
}

float dot(const Quatf& a, const Quatf& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The same turn: q and -q alike.
bool sameTurn(const Quatf& a, const Quatf& b) {
    return a == b || a == Quatf(-b.x, -b.y, -b.z, -b.w);
}

// The angle about `axis` that turns `q`'s +y (for z) or +z (for x) to where q turns it.
double angleAbout(const Quatf& q, int axis) {
    if (axis == 2) {
        const Vec3f x = q.rotate(Vec3f(1, 0, 0));
        return std::atan2(x.y, x.x);
    }
    const Vec3f y = q.rotate(Vec3f(0, 1, 0));
    return std::atan2(y.z, y.y);
}

double wrapped(double radians) {
    return std::remainder(radians, 2 * M_PI);
}

std::vector<JointPose> record(const thalorin::io::SwayRecording& recording, size_t k) {
    std::vector<JointPose> sample(kJoints);
    recording.poses->readRecord(k, sample.data());
    return sample;
}

TEST(SwayLoop, TheStartBlendsTheTailIntoTheSimulation) {
    const struct {
        const char* name;
        double fps, duration, blend, speed;
    } cases[] = {
        {"ending on a sample", 10, 1, 0.5, 1},
        // 4 radians about z in the second: the tail's turn and the start's
        // are 2.28 radians apart the other way round, past the half turn that
        // puts them on opposite sides.
        {"more than half a turn apart: the short way", 10, 1, 0.5, 4},
        {"ending between samples", 10, 0.75, 0.3, 4},
        {"blending the whole length", 8, 1, 1, 4},
    };
    const reef::test::TempDir scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t count = size_t(std::floor(c.duration * c.fps + 1e-6)) + 1;
        const thalorin::model::LoopPlan plan =
            thalorin::model::loopPlan(0, count, c.fps, c.duration, c.blend);
        thalorin::io::SwayRecording recording;
        recording.tentacles.resize(1);
        recording.jointsPerTentacle = kJoints;
        recording.ringsPerTentacle = kJoints;
        recording.poses =
            std::make_unique<thalorin::io::SpoolFile>(scratch.path(), kJoints * sizeof(JointPose));
        std::vector<std::vector<JointPose>> simulated;
        for (double t : plan.times) {
            std::vector<JointPose> sample = motion(t, c.speed);
            // On the side of the sample before, as the recorder keeps them.
            for (size_t j = 0; !simulated.empty() && j < kJoints; ++j) {
                Quatf& q = sample[j].rotation;
                if (dot(q, simulated.back()[j].rotation) < 0) {
                    q = {-q.x, -q.y, -q.z, -q.w};
                }
            }
            recording.poses->append(sample.data());
            recording.times.push_back(t);
            simulated.push_back(sample);
        }

        thalorin::io::closeLoop(recording, plan);
        ASSERT_EQ(recording.times.size(), plan.kept);
        ASSERT_EQ(recording.poses->records(), plan.kept);

        // The first sample is the tail's first, the pose that follows the last.
        const std::vector<JointPose> first = record(recording, 0);
        for (size_t j = 0; j < kJoints; ++j) {
            EXPECT_EQ(first[j].translation, simulated[plan.tail[0]][j].translation);
            EXPECT_TRUE(sameTurn(first[j].rotation, simulated[plan.tail[0]][j].rotation));
        }
        std::vector<JointPose> before;
        for (size_t k = 0; k < plan.kept; ++k) {
            SCOPED_TRACE("sample " + std::to_string(k));
            const std::vector<JointPose> sample = record(recording, k);
            for (size_t j = 0; j < kJoints; ++j) {
                EXPECT_NEAR(sample[j].rotation.length(), 1.0f, 1e-6f);
                if (!before.empty()) {
                    EXPECT_GE(dot(sample[j].rotation, before[j].rotation), 0.0f) << "joint " << j;
                }
            }
            before = sample;
            if (k >= plan.weights.size()) {
                EXPECT_EQ(std::memcmp(sample.data(), simulated[k].data(),
                                      kJoints * sizeof(JointPose)),
                          0)
                    << "an unblended sample changed";
                continue;
            }
            // From the tail's pose a fraction w of the way to the simulation's,
            // the short way round.
            const double w = plan.weights[k];
            const double t = plan.times[k];
            const double tailTime = plan.times[plan.tail[k]];
            const Vec3f tail = simulated[plan.tail[k]][0].translation;
            const Vec3f own = simulated[k][0].translation;
            EXPECT_NEAR(sample[0].translation.x, tail.x + (own.x - tail.x) * w, 1e-5);
            EXPECT_NEAR(sample[0].translation.y, tail.y + (own.y - tail.y) * w, 1e-5);
            for (const auto& [joint, axis, pace] : {std::tuple<size_t, int, double>{0, 2, 1.0},
                                                    std::tuple<size_t, int, double>{1, 0, 0.5}}) {
                const double from = c.speed * pace * tailTime;
                const double expected = from + w * wrapped(c.speed * pace * (t - tailTime));
                EXPECT_NEAR(wrapped(angleAbout(sample[joint].rotation, axis) - expected), 0, 1e-4)
                    << "joint " << joint;
            }
        }
    }
}

TEST(SwayLoop, BlendingJointPosesAtZeroKeepsTheTail) {
    const std::vector<JointPose> tail = motion(1.3, 4);
    const std::vector<JointPose> own = motion(0.3, 4);
    const std::vector<JointPose> blend = thalorin::io::blendJointPoses(tail, own, 0);
    ASSERT_EQ(blend.size(), tail.size());
    EXPECT_EQ(std::memcmp(blend.data(), tail.data(), tail.size() * sizeof(JointPose)), 0);
}

}  // namespace
