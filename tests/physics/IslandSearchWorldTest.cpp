// Islands solved with their joints found by search give what the library's
// own scan gives, bit for bit. No GL needed.
#include "physics/IslandSearchWorld.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "physics/PhysicsWorld.h"
#include "physics/TentacleChain.h"

namespace thalorin {
namespace {

// Forty chains rooted on a circle of radius 25, leaning out and sideways so
// that neighbours cross, with the ball thrown through them: many islands,
// which contacts join and split again.
struct Crown {
    explicit Crown(bool contacts, int minimumBatch) {
        physics.createWorld();
        physics.setTentacleContacts(contacts);
        physics.getDynamicsWorld()->getSolverInfo().m_minimumSolverBatchSize = minimumBatch;
        for (int i = 0; i < 40; ++i) {
            const float angle = 0.157f * static_cast<float>(i);
            const btVector3 root(25 * std::cos(angle), 200, 25 * std::sin(angle));
            const btQuaternion lean(btVector3(std::sin(angle), 0.3f, -std::cos(angle)), 0.6f);
            chains.emplace_back(root, lean, physics, 5, 10);
        }
        physics.throwBall();
    }

    // Every number of the bodies' states, for a bitwise comparison.
    std::vector<float> state() const {
        std::vector<float> numbers;
        const btCollisionObjectArray& objects =
            physics.getDynamicsWorld()->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btRigidBody* body = btRigidBody::upcast(objects[i]);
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
        btCollisionDispatcher& dispatcher = *physics.getDispatcher();
        int touching = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            touching += dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        }
        return touching;
    }

    // Declared before the chains, which leave it when destroyed.
    PhysicsWorld physics;
    std::vector<TentacleChain> chains;
};

// With contacts the islands come one by one, gathered into batches (the
// library's minimum of 128 joints and manifolds) or solved alone (minimum 1);
// without, all of them come as one. Four seconds of substeps.
TEST(IslandSearchWorld, SolvesAsTheLibrarysScanDoes) {
    const struct {
        const char* name;
        bool contacts;
        int minimumBatch;
    } cases[] = {
        {"contacts, batches", true, 128},
        {"contacts, islands alone", true, 1},
        {"no contacts", false, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Crown scanned(c.contacts, c.minimumBatch);
        Crown searched(c.contacts, c.minimumBatch);
        scanned.physics.setIslandSearch(false);
        ASSERT_TRUE(searched.physics.islandSearch());  // the start
        int touching = 0;
        for (int step = 1; step <= 240; ++step) {
            scanned.physics.stepSimulation(PhysicsWorld::kFixedTimeStep);
            searched.physics.stepSimulation(PhysicsWorld::kFixedTimeStep);
            const std::vector<float> expected = scanned.state();
            const std::vector<float> actual = searched.state();
            ASSERT_EQ(actual.size(), expected.size());
            ASSERT_EQ(std::memcmp(actual.data(), expected.data(), actual.size() * sizeof(float)), 0)
                << "step " << step;
            touching += searched.touchingPairs();
        }
        EXPECT_GT(touching, 0);
        for (const TentacleChain& chain : searched.chains) {
            EXPECT_TRUE(chain.isSound());
        }
    }
}

}  // namespace
}  // namespace thalorin
