// The world, its ball and the ball's throw. No GL needed.
#include "physics/PhysicsWorld.h"
#include "tests/support/VectorCompare.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace thalorin::test {
namespace {

using thalorin::test::expectVecNear;

// Before createWorld there is no world at all; after it the ball is the world's only collision
// object and it has no joints, and a tolerance of 0 makes gravity exactly (0, -25, 0).
TEST(PhysicsWorld, CreateWorldAddsTheBallUnderGravity) {
    physics::PhysicsWorld physics;
    EXPECT_EQ(physics.dynamicsWorld(), nullptr);
    physics.createWorld();
    btDiscreteDynamicsWorld* world = physics.dynamicsWorld();
    ASSERT_NE(world, nullptr);
    expectVecNear(world->getGravity(), btVector3(0, -25, 0), 0);
    ASSERT_EQ(world->getNumCollisionObjects(), 1);
    EXPECT_EQ(world->getCollisionObjectArray()[0], physics.ballBody());
    EXPECT_EQ(world->getNumConstraints(), 0);

    const btRigidBody& ball = *physics.ballBody();
    EXPECT_EQ(physics.ballMass(), 2000.0f);
    // The inverse mass is compared with a float tolerance because 1/2000 has no exact binary
    // value; 720000 below is 0.4 × 2000 × 30².
    EXPECT_FLOAT_EQ(ball.getInvMass(), 1.0f / 2000.0f);
    const btCollisionShape* shape = ball.getCollisionShape();
    ASSERT_EQ(shape->getShapeType(), SPHERE_SHAPE_PROXYTYPE);
    // The cast is sound only because the ASSERT above stops the test when the shape is not a
    // sphere.
    EXPECT_EQ(static_cast<const btSphereShape*>(shape)->getRadius(), 30.0f);
    // A solid sphere: 2/5 m r^2 about every axis.
    expectVecNear(ball.getLocalInertia(), btVector3(720000, 720000, 720000), 1);
    expectVecNear(ball.getWorldTransform().getOrigin(), btVector3(150, 300, 0), 0);
    // The start is checked twice: on the body's transform and on the position read back for
    // drawing.
    EXPECT_EQ(physics.ballMotionPosition(), reef::Vec3f(150, 300, 0));
}

// The ball falls freely: after one second of 1/60 s substeps it has gained
// 25 units/s downwards (semi-implicit Euler: it moved 25 (1 + 1/60) / 2).
TEST(PhysicsWorld, BallFallsUnderGravity) {
    physics::PhysicsWorld physics;
    physics.createWorld();
    for (int frame = 0; frame < 6; ++frame) {
        // Ten fixed steps plus 1e-5 s, so float rounding of the sum cannot leave only nine
        // substeps; six frames make 60 substeps, one second.
        EXPECT_EQ(physics.stepSimulation(10 * physics::PhysicsWorld::kFixedTimeStep + 1e-5f), 10);
    }
    const btRigidBody& ball = *physics.ballBody();
    expectVecNear(ball.getLinearVelocity(), btVector3(0, -25, 0), 1e-3f);
    // Each substep adds the new velocity, so the fall is the sum of 25k/3600 for k from 1 to 60,
    // which is 25 × 61 / 120, about 12.71, ending near y = 287.29.
    EXPECT_NEAR(ball.getWorldTransform().getOrigin().y(), 300 - 25 * (1 + 1 / 60.0f) / 2, 1e-2f);
}

// The second throw starts from the same place and speed, whatever the first
// had become: (-200000, 50, 0) / 2000 units per second.
TEST(PhysicsWorld, ThrowBallRestartsTheSameThrow) {
    physics::PhysicsWorld physics;
    physics.createWorld();
    btRigidBody& ball = *physics.ballBody();
    physics.throwBall();
    const btTransform firstStart = ball.getWorldTransform();
    const btVector3 firstVelocity = ball.getLinearVelocity();
    expectVecNear(firstStart.getOrigin(), btVector3(150, 300, 0), 0);
    // Velocity is impulse over mass: -200000 / 2000 = -100 and 50 / 2000 = 0.025.
    expectVecNear(firstVelocity, btVector3(-100, 0.025f, 0), 1e-4f);
    for (int frame = 0; frame < 30; ++frame) {
        physics.stepSimulation(physics::PhysicsWorld::kFixedTimeStep);
    }
    // Half a second at about 100 units/s carries the ball some 50 units left of 150, so x below
    // 120 shows that it moved.
    EXPECT_LT(ball.getWorldTransform().getOrigin().x(), 120);

    physics.throwBall();
    // Exact equality, not nearness: the throw must leave nothing of the flight behind, rotation
    // included.
    EXPECT_EQ(ball.getWorldTransform().getOrigin(), firstStart.getOrigin());
    EXPECT_EQ(ball.getWorldTransform().getRotation(), btQuaternion(0, 0, 0, 1));
    EXPECT_EQ(ball.getLinearVelocity(), firstVelocity);
    physics.throwBall();
    // Throwing again at once gives the same speed, so the impulse is not added on top of the speed
    // the ball already has.
    EXPECT_EQ(ball.getLinearVelocity(), firstVelocity);
}

TEST(PhysicsWorld, StepSimulationHandlesOddTimeSteps) {
    const struct {
        const char* name;
        float dt;
        int substeps;
    } cases[] = {
        {"zero", 0.0f, 0},
        {"negative", -100.0f, 0},
        {"not a number", std::nanf(""), 0},
        {"one substep", physics::PhysicsWorld::kFixedTimeStep, 1},
        {"an hour, cut to ten substeps", 3600.0f, 10},
        {"infinite, refused", INFINITY, 0},
        {"past the int range of substeps", 1e30f, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, so that no case sees the ball as an earlier case left it.
        physics::PhysicsWorld physics;
        physics.createWorld();
        const int substeps = physics.stepSimulation(c.dt);
        EXPECT_GE(substeps, c.substeps);
        // Refused steps must give exactly zero; the others may take one substep more than
        // expected, allowing for rounding of the time left over.
        EXPECT_LE(substeps, c.substeps == 0 ? 0 : c.substeps + 1);
        const btVector3 velocity = physics.ballBody()->getLinearVelocity();
        // The ball's speed must match the case's own count of substeps, so a refused step leaves
        // the ball at rest.
        EXPECT_NEAR(velocity.y(), -25.0f * physics::PhysicsWorld::kFixedTimeStep * c.substeps,
                    1e-3f);
        const reef::Vec3f shown = physics.ballMotionPosition();
        // Even after NaN, infinite or huge steps, the drawn position holds no NaN or infinity.
        EXPECT_TRUE(std::isfinite(shown.x) && std::isfinite(shown.y) && std::isfinite(shown.z));
    }
}

TEST(PhysicsWorld, BrokenBallIsPutBackAtItsStart) {
    physics::PhysicsWorld physics;
    physics.createWorld();
    // A healthy ball is left alone and reported as not broken.
    EXPECT_FALSE(physics.resetBallIfBroken());
    btRigidBody& ball = *physics.ballBody();
    ball.setLinearVelocity(btVector3(std::nanf(""), 0, 0));
    EXPECT_TRUE(physics.resetBallIfBroken());
    expectVecNear(ball.getWorldTransform().getOrigin(), btVector3(150, 300, 0), 0);
    expectVecNear(ball.getLinearVelocity(), btVector3(0, 0, 0), 0);
    EXPECT_EQ(physics.ballMotionPosition(), reef::Vec3f(150, 300, 0));
    // The reset puts the same body back in place rather than adding another one.
    EXPECT_EQ(physics.dynamicsWorld()->getNumCollisionObjects(), 1);
    physics.stepSimulation(physics::PhysicsWorld::kFixedTimeStep);
    // After one substep from rest the ball has gained exactly 25/60 units/s of downward speed.
    EXPECT_NEAR(ball.getLinearVelocity().y(), -25.0f / 60.0f, 1e-4f);
}

// With contacts a link is added as the library adds any body (a moving one
// meets every group, a static one every group but the static), so the world
// collides as it does without the switch. Without, a link meets only the
// ball's group, which the ball's mask of every group lets through, and the
// world solves all islands in one batch.
TEST(PhysicsWorld, TentacleContactsChooseTheLinksFilterAndTheSolving) {
    constexpr int kStatic = btBroadphaseProxy::StaticFilter;
    const struct {
        const char* name;
        bool contacts;
        int movingGroup, movingMask, staticGroup, staticMask;
        bool splitIslands;
    } cases[] = {
        {"contacts", true, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, kStatic,
         btBroadphaseProxy::AllFilter ^ kStatic, true},
        {"no contacts", false, physics::PhysicsWorld::kLinkGroup, physics::PhysicsWorld::kBallGroup,
         physics::PhysicsWorld::kLinkGroup, physics::PhysicsWorld::kBallGroup, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        physics::PhysicsWorld physics;
        physics.createWorld();
        EXPECT_TRUE(physics.tentacleContacts());  // the start
        physics.setTentacleContacts(c.contacts);
        EXPECT_EQ(physics.tentacleContacts(), c.contacts);
        btDiscreteDynamicsWorld* world = physics.dynamicsWorld();
        EXPECT_EQ(world->getSimulationIslandManager()->getSplitIslands(), c.splitIslands);

        btSphereShape shape(5);
        // Mass 5 makes this body a moving one and mass 0 makes the next one static; neither body
        // has a motion state.
        btRigidBody moving(btRigidBody::btRigidBodyConstructionInfo(5, nullptr, &shape));
        btRigidBody fixed(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape));
        physics.addLink(moving);
        physics.addLink(fixed);
        EXPECT_EQ(moving.getBroadphaseHandle()->m_collisionFilterGroup, c.movingGroup);
        EXPECT_EQ(moving.getBroadphaseHandle()->m_collisionFilterMask, c.movingMask);
        EXPECT_EQ(fixed.getBroadphaseHandle()->m_collisionFilterGroup, c.staticGroup);
        EXPECT_EQ(fixed.getBroadphaseHandle()->m_collisionFilterMask, c.staticMask);
        const btBroadphaseProxy* ball = physics.ballBody()->getBroadphaseHandle();
        EXPECT_EQ(ball->m_collisionFilterGroup, physics::PhysicsWorld::kBallGroup);
        EXPECT_EQ(ball->m_collisionFilterMask, btBroadphaseProxy::AllFilter);
        // Both bodies are removed here because they are destroyed before the world is, and the
        // world keeps pointers to them.
        world->removeRigidBody(&moving);
        world->removeRigidBody(&fixed);
    }
}

}  // namespace
}  // namespace thalorin::test
