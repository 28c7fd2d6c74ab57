// Islands solved with their joints found by search give what the library's
// own scan gives, bit for bit. No GL needed.
#include "physics/IslandSearchWorld.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "physics/PhysicsWorld.h"

namespace thalorin::test {
namespace {

// Forty chains rooted on a circle of radius 25, leaning out and sideways so
// that neighbours cross, with the ball thrown through them: many islands,
// which contacts join and split again. The world is set up as PhysicsWorld
// sets up its own and the chains are built as TentacleChain builds them
// (five capsules of radius 5 and height 10, the root static, joined by
// cone-twist joints), here by hand so that the same content can go into the
// library's own world, the reference. `World` is that world or ours.
template <class World>
struct Crown {
    Crown(bool contacts, int minimumBatch) {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 4096;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
        info.m_useEpaPenetrationAlgorithm = true;
        configuration = std::make_unique<btDefaultCollisionConfiguration>(info);
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        world =
            std::make_unique<World>(dispatcher.get(), &broadphase, &solver, configuration.get());
        world->setGravity(btVector3(0, physics::PhysicsWorld::kGravity, 0));
        world->getSimulationIslandManager()->setSplitIslands(contacts);
        world->getSolverInfo().m_minimumSolverBatchSize = minimumBatch;

        const btVector3 ballStart(150, 300, 0);
        btVector3 ballInertia(0, 0, 0);
        ballShape.calculateLocalInertia(physics::PhysicsWorld::kBallMass, ballInertia);
        addBody(physics::PhysicsWorld::kBallMass, btTransform(btQuaternion(0, 0, 0, 1), ballStart),
                ballShape, ballInertia);
        world->addRigidBody(bodies.back().get());
        bodies.back()->applyCentralImpulse(btVector3(-200000, 50, 0));

        btVector3 inertia(0, 0, 0);
        capsule.calculateLocalInertia(kLinkMass, inertia);
        const float step = 2 * 5 + 10;
        const btTransform frameA(btQuaternion(0, 0, 0, 1), btVector3(0, step / 2 + 1, 0));
        const btTransform frameB(btQuaternion(0, 0, 0, 1), btVector3(0, -step / 2 - 1, 0));
        for (int i = 0; i < 40; ++i) {
            const float angle = 0.157f * static_cast<float>(i);
            const btVector3 root(25 * std::cos(angle), 200, 25 * std::sin(angle));
            const btQuaternion lean(btVector3(std::sin(angle), 0.3f, -std::cos(angle)), 0.6f);
            btTransform transform(lean, root);
            for (int k = 0; k < 5; ++k) {
                btRigidBody& link = addBody(k == 0 ? 0.0f : kLinkMass, transform, capsule, inertia);
                link.setDamping(static_cast<float>(5 - k) / 6.0f * 1.5f + 0.8f, 0.3f);
                if (k > 0) {
                    link.setActivationState(DISABLE_DEACTIVATION);
                }
                if (contacts) {
                    world->addRigidBody(&link);
                } else {
                    world->addRigidBody(&link, physics::PhysicsWorld::kLinkGroup,
                                        physics::PhysicsWorld::kBallGroup);
                }
                if (k > 0) {
                    btRigidBody& previous = *bodies[bodies.size() - 2];
                    joints.push_back(
                        std::make_unique<btConeTwistConstraint>(previous, link, frameA, frameB));
                    // 0.09 pi at the root up to 0.27 pi at the tip.
                    const float swing =
                        (1.0f - static_cast<float>(5 - k) / 5.0f + 0.1f) * 0.6f * 1.5707964f;
                    joints.back()->setLimit(swing, swing, 0.0f, 1.0f, 0.3f, 1.0f);
                    world->addConstraint(joints.back().get(), false);
                }
                transform.setOrigin(transform.getOrigin() +
                                    transform.getBasis() * btVector3(0, step, 0));
            }
        }
    }

    ~Crown() {
        for (auto& joint : joints) {
            world->removeConstraint(joint.get());
        }
        for (auto& body : bodies) {
            world->removeRigidBody(body.get());
        }
    }

    btRigidBody& addBody(float mass, const btTransform& start, btCollisionShape& shape,
                         const btVector3& inertia) {
        states.push_back(std::make_unique<btDefaultMotionState>(start));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), &shape, inertia)));
        return *bodies.back();
    }

    // Every number of the bodies' states, for a bitwise comparison.
    std::vector<float> state() const {
        std::vector<float> numbers;
        for (const auto& body : bodies) {
            const btTransform& t = body->getWorldTransform();
            for (const btVector3& v :
                 {t.getOrigin(), t.getBasis()[0], t.getBasis()[1], t.getBasis()[2],
                  body->getLinearVelocity(), body->getAngularVelocity()}) {
                numbers.insert(numbers.end(), {v.x(), v.y(), v.z()});
            }
        }
        return numbers;
    }

    int touchingPairs() const {
        int touching = 0;
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            touching += dispatcher->getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        }
        return touching;
    }

    static constexpr float kLinkMass = 5.0f;
    // The world goes first (the destructor has emptied it), then what it uses.
    btDbvtBroadphase broadphase;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btSequentialImpulseConstraintSolver solver;
    btSphereShape ballShape{physics::PhysicsWorld::kBallRadius};
    btCapsuleShape capsule{5, 10};
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
    std::unique_ptr<World> world;
};

// With contacts the islands come one by one, gathered into batches (the
// library's minimum of 128 joints and manifolds) or solved alone (minimum 1);
// without, all of them come as one, which ours solves in groups of islands
// when they hold enough joints: the crown's 160 make at least two groups of
// 16 or more, and none of 256 (the default). Four seconds of substeps.
TEST(IslandSearchWorld, SolvesAsTheLibrarysScanDoes) {
    const struct {
        const char* name;
        bool contacts;
        int minimumBatch;
        int jointsPerGroup;
        bool grouped;
    } cases[] = {
        {"contacts, batches", true, 128, 16, false},
        {"contacts, islands alone", true, 1, 16, false},
        {"no contacts, one batch", false, 128, physics::IslandSearchWorld::kDefaultJointsPerGroup,
         false},
        {"no contacts, groups", false, 128, 16, true},
        {"no contacts, groups of a chain or two", false, 128, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Crown<btDiscreteDynamicsWorld> scanned(c.contacts, c.minimumBatch);
        Crown<physics::IslandSearchWorld> searched(c.contacts, c.minimumBatch);
        searched.world->setJointsPerGroup(c.jointsPerGroup);
        int touching = 0;
        int grouped = 0;
        for (int step = 1; step <= 240; ++step) {
            for (btDiscreteDynamicsWorld* world :
                 {static_cast<btDiscreteDynamicsWorld*>(scanned.world.get()),
                  static_cast<btDiscreteDynamicsWorld*>(searched.world.get())}) {
                world->stepSimulation(physics::PhysicsWorld::kFixedTimeStep,
                                      physics::PhysicsWorld::kMaxSubSteps,
                                      physics::PhysicsWorld::kFixedTimeStep);
            }
            const std::vector<float> expected = scanned.state();
            const std::vector<float> actual = searched.state();
            ASSERT_EQ(actual.size(), expected.size());
            ASSERT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0)
                << "step " << step;
            touching += searched.touchingPairs();
            grouped += searched.world->lastGroupCount() > 1 ? 1 : 0;
        }
        EXPECT_GT(touching, 0);
        EXPECT_EQ(grouped, c.grouped ? 240 : 0);
        for (float number : searched.state()) {
            ASSERT_TRUE(std::isfinite(number));
        }
    }
}

}  // namespace
}  // namespace thalorin::test
