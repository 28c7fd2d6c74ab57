// The model as a whole: its start values, the frame update (order of work,
// odd time steps, the water current, long runs, tubes built beside the step,
// tentacle contacts) and the face normals. No GL needed.
#include "model/AnemoneModel.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "tests/model/ModelTestUtil.h"
#include "tests/support/TouchingPairs.h"

namespace thalorin::test {
namespace {

using reef::Vec3f;

std::vector<Vec3f> linkCentres(const model::AnemoneModel& model) {
    std::vector<Vec3f> centres;
    for (const physics::TentacleChain& chain : model.tentacleChains()) {
        for (size_t k = 0; k < chain.linkCount(); ++k) {
            centres.push_back(chain.linkCentre(k));
        }
    }
    return centres;
}

// The mesh and the ball an update shows are those from before its step.
TEST(ModelUpdate, ShowsTheStateBeforeItsStep) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    const std::vector<Vec3f> atRest = model.tentacleMesh().positions();

    model.update(1 / 60.0f);
    EXPECT_EQ(model.lastUpdateTime(), 1 / 60.0f);
    EXPECT_EQ(model.tentacleMesh().positions(), atRest);
    EXPECT_EQ(model.ballPosition(), Vec3f(150, 300, 0));

    const Vec3f stepped = model.physicsWorld().ballMotionPosition();
    EXPECT_NE(stepped, Vec3f(150, 300, 0));
    model.update(2 / 60.0f);
    EXPECT_NE(model.tentacleMesh().positions(), atRest);
    EXPECT_EQ(model.ballPosition(), stepped);

    // A rebuild puts new chains at rest and leaves the time and the ball alone.
    const Vec3f ball = model.physicsWorld().ballMotionPosition();
    model.rebuild(look);
    EXPECT_EQ(model.tentacleMesh().positions(), atRest);
    EXPECT_EQ(model.lastUpdateTime(), 2 / 60.0f);
    model.update(2 / 60.0f);
    EXPECT_EQ(model.ballPosition(), ball);
}

// Time that does not move forward steps nothing but still rebuilds the mesh.
TEST(ModelUpdate, TimeThatDoesNotMoveForwardStepsNothing) {
    const struct {
        const char* name;
        float time;
        float remembered;
    } cases[] = {
        {"same time", 5.0f, 5.0f},         {"the u key's time 0", 0.0f, 0.0f},
        {"negative time", -3.0f, -3.0f},   {"time not a number", std::nanf(""), 5.0f},
        {"infinite time", INFINITY, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        model.rebuild(look);
        model.update(5.0f);
        const std::vector<Vec3f> links = linkCentres(model);
        const btVector3 ballVelocity = model.physicsWorld().ballBody()->getLinearVelocity();
        const size_t vertices = model.tentacleVertexCount();

        model.update(c.time);
        EXPECT_EQ(linkCentres(model), links);
        EXPECT_EQ(model.physicsWorld().ballBody()->getLinearVelocity(), ballVelocity);
        EXPECT_EQ(model.tentacleVertexCount(), vertices);
        EXPECT_TRUE(tentaclesFinite(model));
        if (std::isnan(c.remembered)) {
            EXPECT_TRUE(std::isnan(model.lastUpdateTime()));
        } else {
            EXPECT_EQ(model.lastUpdateTime(), c.remembered);
        }
    }
}

// Substeps the world runs during `work`, counted by the library's tick callback.
int substepsDuring(model::AnemoneModel& model, const std::function<void()>& work) {
    int ticks = 0;
    btDynamicsWorld* world = model.physicsWorld().dynamicsWorld();
    world->setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar) { ++*static_cast<int*>(w->getWorldUserInfo()); }, &ticks);
    work();
    world->setInternalTickCallback(nullptr);
    return ticks;
}

// The 'u' key at 1 s passes time 0: dt = -1 is handed to the library, which
// owes it back, so the frames after it at 1 + k/60 s (the first with dt =
// 1 + 1/60) run one substep each, not the ten of a capped second. Float times
// put a frame's boundary a hair early or late now and then, so that one frame
// runs none and the next two: the counts are summed over a few frames.
TEST(ModelUpdate, TheUKeysTimeZeroLeavesTheNextFramesOneSubstepEach) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    const auto framesUpTo = [&](int& frame, int last) {
        return substepsDuring(model, [&] {
            for (; frame <= last; ++frame) {
                model.update(frame / 60.0f);
            }
        });
    };
    int frame = 1;
    EXPECT_NEAR(framesUpTo(frame, 60), 60, 1);
    EXPECT_EQ(substepsDuring(model, [&] { model.update(0.0f); }), 0);
    EXPECT_EQ(model.lastUpdateTime(), 0.0f);
    EXPECT_NEAR(framesUpTo(frame, 63), 3, 1);
    // Without the key, a stalled second still runs the capped ten.
    EXPECT_EQ(substepsDuring(model, [&] { model.update(frame / 60.0f + 1.0f); }), 10);
}

// At t = 0 the current is (0, 400 sin(Z X + X), 400 cos(Y X + Z)) with
// X, Y, Z the link centre over 100; the static roots are not pushed.
TEST(ModelUpdate, CurrentAtTimeZeroHasNoXComponent) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    model.applyCurrent(0.0f);
    for (const physics::TentacleChain& chain : model.tentacleChains()) {
        EXPECT_EQ(chain.link(0).getTotalForce(), btVector3(0, 0, 0));
        for (size_t k = 1; k < chain.linkCount(); ++k) {
            const Vec3f p = chain.linkCentre(k) / 100.0f;
            const btVector3 force = chain.link(k).getTotalForce();
            EXPECT_EQ(force.x(), 0.0f);
            EXPECT_NEAR(force.y(), 400 * std::sin(p.z * p.x + p.x), 1e-3f);
            EXPECT_NEAR(force.z(), 400 * std::cos(p.y * p.x + p.z), 1e-3f);
        }
    }
}

// At t = 10 the force follows the current's settings: its strength, its
// reach, each time factor's frequency, its speed and its direction (the
// defaults give a = cos 3, b = sin 2, c = cos 1.4, d = cos 4).
TEST(ModelUpdate, CurrentFollowsItsSettings) {
    const auto withFrequencies = [](float f0, float f1, float f2, float f3) {
        model::CurrentSettings current;
        const float frequencies[4] = {f0, f1, f2, f3};
        std::copy(std::begin(frequencies), std::end(frequencies), current.frequencies);
        return current;
    };
    const auto withStrength = [](float strength) {
        model::CurrentSettings current;
        current.strength = strength;
        return current;
    };
    model::CurrentSettings wide;
    wide.reach = 250;
    model::CurrentSettings faster;
    faster.speed = 2.5f;
    model::CurrentSettings turned;
    turned.direction = 90;
    model::CurrentSettings back;
    back.direction = -150;
    const struct {
        const char* name;
        model::CurrentSettings current;
    } cases[] = {
        {"the defaults", {}},
        {"still water", withStrength(0)},
        {"twice as strong", withStrength(800)},
        {"a wider field", wide},
        {"other frequencies", withFrequencies(0.5f, 0.1f, 0.7f, 0.25f)},
        {"a faster current", faster},
        {"a quarter turn", turned},
        {"turned back", back},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.current = c.current;
        model.rebuild(look);
        model.applyCurrent(10.0f);
        const physics::TentacleChain& chain = model.tentacleChains()[5];
        const Vec3f p = chain.linkCentre(3) / c.current.reach;
        const btVector3 force = chain.link(3).getTotalForce();
        const float* f = c.current.frequencies;
        const double strength = c.current.strength;
        const double t = 10.0 * c.current.speed;
        const double sum = std::sin(p.x) + std::cos(f[0] * t);
        const double fx = strength * sum * sum * std::sin(f[1] * t);
        const double fy = strength * std::sin(p.z * p.x + p.x) * std::cos(f[2] * t);
        const double fz = strength * std::cos(p.y * p.x + p.z) * std::cos(f[3] * t);
        const double angle = c.current.direction * M_PI / 180;
        const double tolerance = 1e-3 * (1 + strength / 400);
        EXPECT_NEAR(force.x(), std::cos(angle) * fx + std::sin(angle) * fz, tolerance);
        EXPECT_NEAR(force.y(), fy, tolerance);
        EXPECT_NEAR(force.z(), std::cos(angle) * fz - std::sin(angle) * fx, tolerance);
    }
}

// A new current takes effect at the next step without a rebuild: the
// tentacles keep moving from where they are.
TEST(ModelUpdate, ANewCurrentActsWithoutARebuild) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    for (int frame = 1; frame <= 30; ++frame) {
        model.update(frame / 60.0f);
    }
    const uint64_t rebuilds = model.rebuildCount();
    const Vec3f before = model.tentacleChains()[5].linkCentre(3);
    model::CurrentSettings still;
    still.strength = 0;
    model.setCurrent(still);
    model.applyCurrent(1.0f);
    EXPECT_EQ(model.tentacleChains()[5].link(3).getTotalForce(), btVector3(0, 0, 0));
    EXPECT_EQ(model.tentacleChains()[5].linkCentre(3), before);
    EXPECT_EQ(model.rebuildCount(), rebuilds);
    EXPECT_EQ(model.current().strength, 0);
}

// A chain whose numbers have gone bad is put back at rest before any mesh is
// built from it; the other chains keep moving.
TEST(ModelUpdate, BrokenChainIsResetBeforeItReachesTheMesh) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    const std::vector<Vec3f> atRest = model.tentacleMesh().positions();
    for (int frame = 1; frame <= 30; ++frame) {
        model.update(frame / 60.0f);
    }
    model.tentacleChain(7).link(3).setLinearVelocity(btVector3(std::nanf(""), 0, 0));
    model.tentacleChain(7).link(4).setWorldTransform(
        btTransform(btQuaternion(0, 0, 0, 1), btVector3(INFINITY, 0, 0)));
    model.update(31 / 60.0f);
    EXPECT_TRUE(tentaclesFinite(model));
    const std::vector<Vec3f>& now = model.tentacleMesh().positions();
    ASSERT_EQ(now.size(), atRest.size());
    for (size_t i = 7 * 672; i < 8 * 672; ++i) {
        EXPECT_EQ(now[i], atRest[i]);
    }
    EXPECT_NE(now[8 * 672 + 300], atRest[8 * 672 + 300]);  // its neighbour kept moving
    EXPECT_EQ(model.tentacleChains().size(), 52u);
    EXPECT_EQ(model.physicsWorld().dynamicsWorld()->getNumCollisionObjects(), 1 + 52 * 5);
    EXPECT_EQ(model.physicsWorld().dynamicsWorld()->getNumConstraints(), 52 * 4);
}

// A minute of frames (3600 substeps) with the ball thrown through the
// tentacles every ten seconds keeps every number finite.
TEST(ModelUpdate, StaysFiniteForAMinute) {
    const struct {
        const char* name;
        float radius, height;
        int radial, rings;
    } cases[] = {
        {"defaults", 5, 10, 50, 20},
        {"panel minima", 0.1f, 0.1f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.tentacles.radius = c.radius;
        look.tentacles.height = c.height;
        look.shape.radialSegments = c.radial;
        look.shape.heightSegments = c.rings;
        model.rebuild(look);
        // Six frames a second, each stepping ten substeps.
        for (int frame = 1; frame <= 360; ++frame) {
            if (frame % 60 == 1) {
                model.throwBall();
            }
            model.update(frame / 6.0f);
        }
        EXPECT_TRUE(tentaclesFinite(model));
        for (const physics::TentacleChain& chain : model.tentacleChains()) {
            EXPECT_TRUE(chain.isSound());
        }
    }
}

// Every frame's tubes, built concurrently beside the step, are those built
// one after another from the link centres before it, bit for bit: with
// contacts and without. The ball is thrown through the tentacles; frame 45 is
// the 'u' key's time 0 and frame 46 repeats it. Tube counts changed without a
// rebuild show in the next frame's tubes, indices included: from frame 60 on
// the rings have fewer segments, from frame 75 on the other kind of tube.
TEST(ModelUpdate, GivesTheFramesOfTheReferenceUpdate) {
    const struct {
        const char* name;
        bool contacts, cylindrical;
        int32_t inLine;
    } cases[] = {
        {"contacts", true, false, 20},
        {"contacts, cylindrical", true, true, 20},
        {"contacts, 206 tentacles", true, false, 80},
        {"no contacts", false, false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.tentacles.contacts = c.contacts;
        look.tentacles.cylindrical = c.cylindrical;
        look.tentacles.inLine = c.inLine;
        model.rebuild(look);
        model.throwBall();
        expectSameBits(TentacleArrays(model), TentacleArrays(ReferenceTubes(model)));
        for (int frame = 1; frame <= 90; ++frame) {
            if (frame == 60) {
                look.shape.radialSegments = 30;
            } else if (frame == 75) {
                look.tentacles.cylindrical = !c.cylindrical;
            }
            const float time = frame == 45 || frame == 46 ? 0.0f : frame / 60.0f;
            const TentacleArrays expected{ReferenceTubes(model)};
            model.update(time);
            const TentacleArrays actual(model);
            ASSERT_TRUE(sameBits(actual.positions, expected.positions)) << "frame " << frame;
            ASSERT_TRUE(sameBits(actual.normals, expected.normals)) << "frame " << frame;
            ASSERT_TRUE(sameBits(actual.texCoords, expected.texCoords)) << "frame " << frame;
            ASSERT_TRUE(sameBits(actual.indices, expected.indices)) << "frame " << frame;
            ASSERT_TRUE(sameBits(actual.heights, expected.heights)) << "frame " << frame;
        }
        EXPECT_TRUE(tentaclesFinite(model));
    }
}

// The ball thrown through the default crown touches its tentacles either way;
// the tentacles touch each other (neighbours overlap, and so do the joined
// links of a chain) only with contacts.
TEST(ModelUpdate, WithoutContactsOnlyTheBallTouchesTheTentacles) {
    const struct {
        const char* name;
        bool contacts;
    } cases[] = {{"contacts", true}, {"no contacts", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        look.tentacles.contacts = c.contacts;
        model.rebuild(look);
        model.throwBall();
        TouchingPairs seen;
        for (int frame = 1; frame <= 90; ++frame) {
            model.update(frame / 60.0f);
            const TouchingPairs now = touchingPairs(model.physicsWorld());
            seen.ballAndLink += now.ballAndLink;
            seen.twoLinks += now.twoLinks;
        }
        EXPECT_GT(seen.ballAndLink, 0);
        if (c.contacts) {
            EXPECT_GT(seen.twoLinks, 0);
        } else {
            EXPECT_EQ(seen.twoLinks, 0);
        }
        EXPECT_TRUE(tentaclesFinite(model));
    }
}

TEST(AnemoneModel, GradientStartValues) {
    const model::AnemoneModel model;
    model::AnemoneSettings look;
    ASSERT_EQ(look.gradient.colors.size(), 6u);
    ASSERT_EQ(look.gradient.starts.size(), 6u);
    const float starts[] = {0.0f, 0.35f, 0.63f, 0.78f, 0.88f, 1.0f};
    const int bytes[][3] = {{80, 33, 20},   {173, 56, 65},   {238, 128, 157},
                            {249, 152, 92}, {247, 204, 222}, {255, 255, 255}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(look.gradient.starts[i], starts[i]);
        EXPECT_FLOAT_EQ(look.gradient.colors[i].r, bytes[i][0] / 255.0f);
        EXPECT_FLOAT_EQ(look.gradient.colors[i].g, bytes[i][1] / 255.0f);
        EXPECT_FLOAT_EQ(look.gradient.colors[i].b, bytes[i][2] / 255.0f);
    }
}

TEST(AnemoneModel, ConstructorBuildsNoGeometry) {
    const model::AnemoneModel model;
    model::AnemoneSettings look;
    EXPECT_EQ(model.bodyVertexCount(), 0u);
    EXPECT_TRUE(model.bodyHeights().empty());
    EXPECT_EQ(model.maxBodyHeight(), 0.0f);
}

TEST(ModelDebug, FaceNormalsAreMeanCornerNormalsBodyFirst) {
    model::AnemoneModel model;
    model::AnemoneSettings look;
    model.rebuild(look);
    std::vector<reef::Vec3f> faceNormals;
    model.bodyMesh().appendFaceNormals(faceNormals);
    model.tentacleMesh().appendFaceNormals(faceNormals);
    // 3 150 body triangles, 1 200 per tapered tentacle, 52 tentacles.
    EXPECT_EQ(model.bodyTriangleCount(), 3150u);
    EXPECT_EQ(faceNormals.size(), 3150u + 52u * 1200u);
    const auto& mesh = model.bodyMesh();
    const auto& idx = mesh.indices();
    const auto& n = mesh.normals();
    for (size_t t : {size_t(0), size_t(1234), size_t(3149)}) {
        const reef::Vec3f expected =
            (n[idx[3 * t]] + n[idx[3 * t + 1]] + n[idx[3 * t + 2]]) * 0.33333334f;
        EXPECT_EQ(faceNormals[t], expected) << "triangle " << t;
    }
    const auto& tentacles = model.tentacleMesh();
    const auto& ti = tentacles.indices();
    const auto& tn = tentacles.normals();
    const reef::Vec3f firstTentacle = (tn[ti[0]] + tn[ti[1]] + tn[ti[2]]) * 0.33333334f;
    EXPECT_EQ(faceNormals[3150], firstTentacle);
}

}  // namespace
}  // namespace thalorin::test
