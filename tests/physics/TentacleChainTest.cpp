// Capsule chains: placement at rest, damping, joints, ownership. No GL needed.
#include "physics/TentacleChain.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <utility>
#include <vector>

#include "physics/PhysicsWorld.h"
#include "tests/support/TouchingPairs.h"
#include "tests/support/VectorCompare.h"

namespace thalorin::test {
namespace {

// Checks, with no graphics context, that a TentacleChain built into a PhysicsWorld lays five
// capsule links at rest along the root's local +Y. The root link is static, all links share one
// capsule shape, damping is clamped, and the cone-twist joints swing further towards the tip. Each
// test makes its own World fixture, builds chains into it and compares them with the dynamics
// world's body and constraint arrays, looked up through the worldHolds overloads. Other tests
// cover destroy, ownership under move, reset after a non-finite or far-flung link, a zero root
// quaternion, a simulated minute at extreme sizes, and the tentacle-contacts switch.
constexpr float kPi = 3.14159265f;

using thalorin::test::expectVecNear;

// findLinearSearch returns size() when nothing matches, so "< size()" means the body is in the
// world; the array stores non-const pointers, hence the const_cast.
bool worldHolds(const btDiscreteDynamicsWorld& world, const btCollisionObject* object) {
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    return objects.findLinearSearch(const_cast<btCollisionObject*>(object)) < objects.size();
}

// Constraints have no search helper, so each index is compared by pointer; an empty world gives
// false.
bool worldHolds(const btDiscreteDynamicsWorld& world, const btTypedConstraint* joint) {
    for (int i = 0; i < world.getNumConstraints(); ++i) {
        if (world.getConstraint(i) == joint) {
            return true;
        }
    }
    return false;
}

// Chains declared after a World in a test are destroyed before it, so their teardown runs while
// the dynamics world still exists.
struct World {
    World() { physics.createWorld(); }
    btDiscreteDynamicsWorld& dynamics() { return *physics.dynamicsWorld(); }
    physics::PhysicsWorld physics;
};

// Link k is centred k steps along the root's local +Y; step = 2 radius + height.
TEST(TentacleChain, LinksRestAlongTheRootAxis) {
    // step is 2 radius + height: 2·5 + 10 = 20 for the defaults, 2·0.1 + 0.1 = 0.3 at the panel
    // minima.
    const struct {
        const char* name;
        float radius, height, step;
        btQuaternion orientation;
    } cases[] = {
        {"defaults, upright", 5, 10, 20, btQuaternion(0, 0, 0, 1)},
        {"defaults, a quarter turn about Z", 5, 10, 20, btQuaternion(btVector3(0, 0, 1), kPi / 2)},
        {"panel minima", 0.1f, 0.1f, 0.3f, btQuaternion(btVector3(1, 0, 0), kPi / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // The root is off the origin so placement is checked relative to it, not in absolute
        // coordinates.
        const btVector3 root(3, 200, -7);
        physics::TentacleChain chain(root, c.orientation, world.physics, c.radius, c.height);
        ASSERT_EQ(chain.linkCount(), 5u);
        ASSERT_EQ(chain.jointCount(), 4u);
        EXPECT_FLOAT_EQ(chain.linkSpacing(), c.step);
        // A quarter turn about Z maps +Y to -X, so link 2 of that case is expected at (3 - 40,
        // 200, -7).
        const btVector3 axis = quatRotate(c.orientation, btVector3(0, 1, 0));
        for (size_t k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            const btRigidBody& link = chain.link(k);
            expectVecNear(link.getWorldTransform().getOrigin(), root + axis * (c.step * k), 1e-4f);
            const btQuaternion rotation = link.getWorldTransform().getRotation();
            // q and -q are the same rotation, so only the size of the dot product is checked.
            EXPECT_NEAR(std::fabs(rotation.dot(c.orientation)), 1.0f, 1e-6f);
            // What a capsule view draws from: centre, rotation and the same as a matrix.
            const physics::TentacleChain::LinkTransform shown = chain.linkTransform(k);
            const reef::Vec3f shownAxis = shown.orientation.rotate(reef::Vec3f(0, 1, 0));
            expectVecNear(btVector3(shown.position.x, shown.position.y, shown.position.z),
                          root + axis * (c.step * k), 1e-4f);
            expectVecNear(btVector3(shownAxis.x, shownAxis.y, shownAxis.z), axis, 1e-6f);
            // One unit up the link's local Y from its centre: upright defaults, link 1 gives y =
            // 200 + 20 + 1 = 221.
            const reef::Vec3f above = chain.linkMatrix(k).transformPoint(reef::Vec3f(0, 1, 0));
            expectVecNear(btVector3(above.x, above.y, above.z), root + axis * (c.step * k + 1),
                          1e-4f);
            EXPECT_FLOAT_EQ(link.getLinearVelocity().length(), 0);
        }
    }
}

// An inverse mass of 0.2 on links 1 to 4 means a mass of 5; 0 on the root makes it static.
TEST(TentacleChain, RootIsStaticAndTheOthersWeighFive) {
    World world;
    physics::TentacleChain chain(btVector3(0, 0, 0), btQuaternion(0, 0, 0, 1), world.physics, 5,
                                 10);
    EXPECT_TRUE(chain.link(0).isStaticObject());
    EXPECT_EQ(chain.link(0).getInvMass(), 0.0f);
    for (size_t k = 1; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(chain.link(k).isStaticObject());
        EXPECT_FLOAT_EQ(chain.link(k).getInvMass(), 1.0f / 5.0f);
    }
    // One capsule shape of radius 5 and cylinder length 10, shared by all links.
    const btCollisionShape* shape = chain.link(0).getCollisionShape();
    ASSERT_EQ(shape->getShapeType(), CAPSULE_SHAPE_PROXYTYPE);
    const auto* capsule = static_cast<const btCapsuleShape*>(shape);
    EXPECT_EQ(capsule->getRadius(), 5.0f);
    // The capsule's half height is half the cylinder length, 10 / 2 = 5; up axis 1 is Y, the
    // chain's axis.
    EXPECT_EQ(capsule->getHalfHeight(), 5.0f);
    EXPECT_EQ(capsule->getUpAxis(), 1);
    for (size_t k = 1; k < 5; ++k) {
        EXPECT_EQ(chain.link(k).getCollisionShape(), shape);
    }
}

// Asked for linear damping 2.05 .. 1.05, every link ends clamped at 1.
TEST(TentacleChain, DampingIsClamped) {
    World world;
    physics::TentacleChain chain(btVector3(0, 0, 0), btQuaternion(0, 0, 0, 1), world.physics, 5,
                                 10);
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Compared exactly, since a clamped value should land on 1.0 itself; the angular damping
        // is a float product, so near-equality is enough.
        EXPECT_EQ(chain.link(k).getLinearDamping(), 1.0f);
        EXPECT_FLOAT_EQ(chain.link(k).getAngularDamping(), 0.3f);
    }
}

// Swing spans 0.09 pi, 0.15 pi, 0.21 pi, 0.27 pi; pivots 1 unit beyond each
// capsule end; collisions between joined links stay on.
TEST(TentacleChain, JointsAllowMoreSwingTowardsTheTip) {
    const struct {
        const char* name;
        float radius, height, pivot;
    } cases[] = {{"defaults", 5, 10, 11}, {"panel minima", 0.1f, 0.1f, 1.15f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        physics::TentacleChain chain(btVector3(0, 0, 0), btQuaternion(0, 0, 0, 1), world.physics,
                                     c.radius, c.height);
        // Each joint adds 0.06 pi to the one before it, starting from 0.09 pi at the root.
        const float spans[] = {0.09f * kPi, 0.15f * kPi, 0.21f * kPi, 0.27f * kPi};
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            btConeTwistConstraint& joint = chain.joint(k);
            EXPECT_EQ(&joint.getRigidBodyA(), &chain.link(k));
            EXPECT_EQ(&joint.getRigidBodyB(), &chain.link(k + 1));
            EXPECT_NEAR(joint.getSwingSpan1(), spans[k], 1e-6f);
            EXPECT_NEAR(joint.getSwingSpan2(), spans[k], 1e-6f);
            // A twist span of 0 leaves no rotation about the link axis.
            EXPECT_EQ(joint.getTwistSpan(), 0.0f);
            EXPECT_EQ(joint.getLimitSoftness(), 1.0f);
            EXPECT_FLOAT_EQ(joint.getBiasFactor(), 0.3f);
            EXPECT_EQ(joint.getRelaxationFactor(), 1.0f);
            // With defaults the centres are 20 apart but the pivots sit 11 above link k and 11
            // below link k + 1, 22 in all, so the joint pulls neighbours 2 units into each other.
            expectVecNear(joint.getFrameOffsetA().getOrigin(), btVector3(0, c.pivot, 0), 1e-6f);
            expectVecNear(joint.getFrameOffsetB().getOrigin(), btVector3(0, -c.pivot, 0), 1e-6f);
            EXPECT_EQ(joint.getFrameOffsetA().getRotation(), btQuaternion(0, 0, 0, 1));
            EXPECT_TRUE(worldHolds(world.dynamics(), &joint));
        }
        // Link 1 has two joints and no collision filter against either neighbour.
        EXPECT_TRUE(chain.link(1).checkCollideWith(&chain.link(0)));
        EXPECT_TRUE(chain.link(1).checkCollideWith(&chain.link(2)));
    }
}

TEST(TentacleChain, DestroyLeavesTheBallAndOtherChains) {
    World world;
    physics::TentacleChain kept(btVector3(0, 0, 0), btQuaternion(0, 0, 0, 1), world.physics, 5, 10);
    physics::TentacleChain removed(btVector3(50, 0, 0), btQuaternion(0, 0, 0, 1), world.physics, 5,
                                   10);
    // 11 = the ball plus 2 × 5 links; 8 = 2 × 4 joints.
    ASSERT_EQ(world.dynamics().getNumCollisionObjects(), 11);
    ASSERT_EQ(world.dynamics().getNumConstraints(), 8);
    // Pointers are taken before destroy and afterwards only compared, never dereferenced.
    std::vector<const btCollisionObject*> removedLinks;
    std::vector<const btTypedConstraint*> removedJoints;
    for (size_t k = 0; k < 5; ++k) {
        removedLinks.push_back(&removed.link(k));
    }
    for (size_t k = 0; k < 4; ++k) {
        removedJoints.push_back(&removed.joint(k));
    }

    removed.destroy();
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(removed.jointCount(), 0u);
    // 6 = the ball plus the kept chain's 5 links, and 4 of the 8 joints are left.
    EXPECT_EQ(world.dynamics().getNumCollisionObjects(), 6);
    EXPECT_EQ(world.dynamics().getNumConstraints(), 4);
    for (const btCollisionObject* link : removedLinks) {
        EXPECT_FALSE(worldHolds(world.dynamics(), link));
    }
    for (const btTypedConstraint* joint : removedJoints) {
        EXPECT_FALSE(worldHolds(world.dynamics(), joint));
    }
    EXPECT_TRUE(worldHolds(world.dynamics(), world.physics.ballBody()));
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_TRUE(worldHolds(world.dynamics(), &kept.link(k)));
    }
    // Destroying twice must change neither the world nor the counts.
    removed.destroy();  // a second destroy has nothing left to do
    EXPECT_EQ(world.dynamics().getNumCollisionObjects(), 6);
    // The world still steps with what is left.
    world.physics.stepSimulation(physics::PhysicsWorld::kFixedTimeStep);
    EXPECT_TRUE(kept.isSound());
}

// The model's list grows by moving chains: a moved-from record owns nothing.
TEST(TentacleChain, MovingHandsOverOwnership) {
    World world;
    std::vector<physics::TentacleChain> chains;
    // Growing to nine chains moves the earlier ones each time the vector reallocates; 1 + 45
    // bodies shows no move added or dropped a body.
    for (int i = 0; i < 9; ++i) {  // several reallocations
        chains.emplace_back(btVector3(20.0f * i, 0, 0), btQuaternion(0, 0, 0, 1), world.physics, 5,
                            10);
    }
    EXPECT_EQ(world.dynamics().getNumCollisionObjects(), 1 + 9 * 5);

    // chains[3] was built at x = 20 · 3 = 60, which the moved-to chain must now report.
    physics::TentacleChain moved(std::move(chains[3]));
    EXPECT_TRUE(chains[3].empty());
    EXPECT_EQ(chains[3].jointCount(), 0u);
    // The moved-from record must own nothing, so destroying it leaves all 46 bodies.
    chains[3].destroy();
    EXPECT_EQ(world.dynamics().getNumCollisionObjects(), 1 + 9 * 5);
    EXPECT_NEAR(moved.linkCentre(0).x, 60.0f, 0);

    // Assigning over a live chain destroys what it held.
    chains[4] = std::move(moved);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(world.dynamics().getNumCollisionObjects(), 1 + 8 * 5);
    EXPECT_EQ(world.dynamics().getNumConstraints(), 8 * 4);
    EXPECT_NEAR(chains[4].linkCentre(0).x, 60.0f, 0);

    // Destroying the eight chains that are left must leave only the ball and no joints.
    chains.clear();
    EXPECT_EQ(world.dynamics().getNumCollisionObjects(), 1);
    EXPECT_EQ(world.dynamics().getNumConstraints(), 0);
}

TEST(TentacleChain, BrokenChainIsResetToRest) {
    // Three ways a link can become unsound: a NaN position, an infinite velocity, and a position
    // far out (1e7).
    const struct {
        const char* name;
        btVector3 origin, velocity;
    } cases[] = {
        {"position not a number", btVector3(std::nanf(""), 0, 0), btVector3(0, 0, 0)},
        {"infinite velocity", btVector3(0, 40, 0), btVector3(0, INFINITY, 0)},
        {"flown off", btVector3(0, 1e7f, 0), btVector3(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        physics::TentacleChain chain(btVector3(0, 10, 0), btQuaternion(0, 0, 0, 1), world.physics,
                                     5, 10);
        EXPECT_TRUE(chain.isSound());
        btRigidBody& link = chain.link(2);
        // Only the middle link is corrupted; isSound must notice a fault in any one link.
        link.setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), c.origin));
        link.setLinearVelocity(c.velocity);
        EXPECT_FALSE(chain.isSound());

        chain.resetToRest();
        EXPECT_TRUE(chain.isSound());
        ASSERT_EQ(chain.linkCount(), 5u);
        for (size_t k = 0; k < 5; ++k) {
            // Back at construction: y = 10 + 20 k; the body and joint counts show reset puts back
            // the same 6 and 4, not extra copies.
            expectVecNear(chain.link(k).getWorldTransform().getOrigin(),
                          btVector3(0, 10 + 20.0f * k, 0), 1e-5f);
        }
        EXPECT_EQ(world.dynamics().getNumCollisionObjects(), 6);
        EXPECT_EQ(world.dynamics().getNumConstraints(), 4);
    }
}

// A zero rotation would put NaN into every link transform.
TEST(TentacleChain, ZeroRootOrientationStandsUpright) {
    World world;
    // Link 4 at y = 4 · 20 = 80 means the zero quaternion was built as the identity.
    physics::TentacleChain chain(btVector3(0, 0, 0), btQuaternion(0, 0, 0, 0), world.physics, 5,
                                 10);
    expectVecNear(chain.link(4).getWorldTransform().getOrigin(), btVector3(0, 80, 0), 1e-5f);
}

// At the panel minima the joints pull overlapping links hard; a minute of
// simulated time still leaves every number finite.
TEST(TentacleChain, StaysFiniteForAMinuteAtTheExtremes) {
    const struct {
        const char* name;
        float radius, height;
    } cases[] = {{"defaults", 5, 10}, {"panel minima", 0.1f, 0.1f}, {"fat", 60, 0.1f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        std::vector<physics::TentacleChain> chains;
        for (int i = 0; i < 8; ++i) {
            // Each chain leans 0.3 rad further about Z than the one before.
            const btQuaternion tilt(btVector3(0, 0, 1), 0.3f * i);
            chains.emplace_back(btVector3(3.0f * i, 0, 0), tilt, world.physics, c.radius, c.height);
        }
        world.physics.throwBall();
        // 3600 fixed steps, the minute named above.
        for (int step = 0; step < 3600; ++step) {
            world.physics.stepSimulation(physics::PhysicsWorld::kFixedTimeStep);
        }
        for (const physics::TentacleChain& chain : chains) {
            EXPECT_TRUE(chain.isSound());
        }
    }
}

// Two chains from one root, one upright and one tilted, overlap near the root
// as well as where each chain's links meet (TentacleChain pulls them 2 units
// into each other); the ball at its start rests 20 units deep in the top link
// of a third chain standing under it. Without contacts only the ball still
// touches, also after a chain was put back at rest (it is added again).
TEST(TentacleChain, WithoutContactsLinksTouchOnlyTheBall) {
    const struct {
        const char* name;
        bool contacts;
    } cases[] = {{"contacts", true}, {"no contacts", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // The switch is set before any chain is built, so all three chains are made under it.
        world.physics.setTentacleContacts(c.contacts);
        std::vector<physics::TentacleChain> chains;
        chains.emplace_back(btVector3(0, 0, 0), btQuaternion(0, 0, 0, 1), world.physics, 5, 10);
        chains.emplace_back(btVector3(0, 0, 0), btQuaternion(btVector3(0, 0, 1), 0.5f),
                            world.physics, 5, 10);
        // The third chain's top link is centred at y = 200 + 4 · 20 = 280, under the ball's start.
        chains.emplace_back(btVector3(150, 200, 0), btQuaternion(0, 0, 0, 1), world.physics, 5, 10);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "as built" : "put back at rest");
            // One step lets the world find contacts before the pairs are counted.
            world.physics.stepSimulation(physics::PhysicsWorld::kFixedTimeStep);
            const TouchingPairs found = touchingPairs(world.physics);
            EXPECT_GT(found.ballAndLink, 0);
            if (c.contacts) {
                EXPECT_GT(found.twoLinks, 0);
            } else {
                EXPECT_EQ(found.twoLinks, 0);
            }
            // Back at its start, 1.7 units off after the next substep.
            world.physics.throwBall();
            for (physics::TentacleChain& chain : chains) {
                chain.resetToRest();
            }
        }
    }
}

}  // namespace
}  // namespace thalorin::test
