#include "physics/IslandSearchWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <cassert>
#include <vector>

// [SECTION] Islands by search
// [SECTION] Bodies on every core
// [SECTION] Unsplit islands in groups

namespace thalorin::physics {

namespace {

// The island a joint belongs to, as the library reads it: body A's, or body
// B's when A (a static body) has none.
int islandOf(const btTypedConstraint* joint) {
    const int tag = joint->getRigidBodyA().getIslandTag();
    return tag >= 0 ? tag : joint->getRigidBodyB().getIslandTag();
}

struct ByIsland {
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
        return islandOf(a) < islandOf(b);
    }
};

template <class T>
T* orNull(std::vector<T>& list) {
    return list.empty() ? nullptr : list.data();
}

}  // namespace

// [SECTION] Islands by search

// Hands islands to the solver as the library's island callback does: all at
// once when islands are not split; otherwise each island alone when the
// solver's minimum batch is 1 or less, else gathered into batches that are
// solved once they hold more joints and contact manifolds than that minimum.
class IslandSearchWorld::SearchingIslandCallback
    : public btSimulationIslandManager::IslandCallback {
public:
    SearchingIslandCallback(IslandSearchWorld& world, btContactSolverInfo& info,
                            btConstraintSolver& solver, btTypedConstraint** sorted, int count,
                            btIDebugDraw* drawer, btDispatcher* dispatcher)
        : world_(world),
          info_(info),
          solver_(solver),
          sorted_(sorted),
          count_(count),
          drawer_(drawer),
          dispatcher_(dispatcher) {}

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override {
        if (islandId < 0) {
            if (!world_.solveInGroups(bodies, numBodies, manifolds, numManifolds, sorted_, count_,
                                      info_)) {
                solver_.solveGroup(bodies, numBodies, manifolds, numManifolds, sorted_, count_,
                                   info_, drawer_, dispatcher_);
            }
            return;
        }
        // Sorted by island, the island's joints are one run of the list.
        btTypedConstraint** const end = sorted_ + count_;
        btTypedConstraint** const first = std::lower_bound(
            sorted_, end, islandId,
            [](const btTypedConstraint* joint, int id) { return islandOf(joint) < id; });
        btTypedConstraint** const last = std::upper_bound(
            first, end, islandId,
            [](int id, const btTypedConstraint* joint) { return id < islandOf(joint); });
        btTypedConstraint** const start = first != last ? first : nullptr;
        const int joints = static_cast<int>(last - first);
        if (info_.m_minimumSolverBatchSize <= 1) {
            solver_.solveGroup(bodies, numBodies, manifolds, numManifolds, start, joints, info_,
                               drawer_, dispatcher_);
            return;
        }
        bodies_.insert(bodies_.end(), bodies, bodies + numBodies);
        manifolds_.insert(manifolds_.end(), manifolds, manifolds + numManifolds);
        joints_.insert(joints_.end(), first, last);
        if (static_cast<int>(joints_.size() + manifolds_.size()) > info_.m_minimumSolverBatchSize) {
            solveBatch();
        }
    }

    // Hands what the batch holds to the world, which solves the batches side
    // by side once every island has come, and empties it. An empty batch
    // solves nothing.
    void solveBatch() {
        if (!world_.solvesApart(info_)) {
            solver_.solveGroup(orNull(bodies_), static_cast<int>(bodies_.size()),
                               orNull(manifolds_), static_cast<int>(manifolds_.size()),
                               orNull(joints_), static_cast<int>(joints_.size()), info_, drawer_,
                               dispatcher_);
            bodies_.clear();
            manifolds_.clear();
            joints_.clear();
        } else if (!bodies_.empty() || !manifolds_.empty() || !joints_.empty()) {
            world_.addBatch(bodies_, manifolds_, joints_);
        }
    }

private:
    IslandSearchWorld& world_;
    btContactSolverInfo& info_;
    btConstraintSolver& solver_;
    btTypedConstraint** sorted_;
    int count_;
    btIDebugDraw* drawer_;
    btDispatcher* dispatcher_;
    std::vector<btCollisionObject*> bodies_;
    std::vector<btPersistentManifold*> manifolds_;
    std::vector<btTypedConstraint*> joints_;
};

IslandSearchWorld::IslandSearchWorld(btDispatcher* dispatcher, btBroadphaseInterface* pairCache,
                                     btConstraintSolver* constraintSolver,
                                     btCollisionConfiguration* collisionConfiguration)
    : btDiscreteDynamicsWorld(dispatcher, pairCache, constraintSolver, collisionConfiguration) {}

IslandSearchWorld::~IslandSearchWorld() = default;

// The library's solveConstraints() step by step, with its island callback
// replaced.
void IslandSearchWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) {
        m_sortedConstraints[i] = m_constraints[i];
    }
    m_sortedConstraints.quickSort(ByIsland());
    btTypedConstraint** sorted = m_sortedConstraints.size() > 0 ? &m_sortedConstraints[0] : nullptr;

    SearchingIslandCallback callback(*this, solverInfo, *m_constraintSolver, sorted,
                                     m_sortedConstraints.size(), getDebugDrawer(), getDispatcher());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    batchCount_ = 0;
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &callback);
    callback.solveBatch();
    solveBatches(solverInfo);
    m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
}

// [SECTION] Bodies on every core

namespace {

// Moving bodies per task: a link is quick to move, so a task takes many
// (bench/PhysicsBench.cpp measures it).
constexpr int kBodiesPerTask = 256;

}  // namespace

bool IslandSearchWorld::anyContinuous() const {
    if (!getDispatchInfo().m_useContinuous) {
        return false;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
            return true;
        }
    }
    return false;
}

template <class Move>
void IslandSearchWorld::moveInParallel(Move move) {
    btRigidBody** bodies = m_nonStaticRigidBodies.size() > 0 ? &m_nonStaticRigidBodies[0] : nullptr;
    tbb::parallel_for(tbb::blocked_range<int>(0, m_nonStaticRigidBodies.size(), kBodiesPerTask),
                      [bodies, &move](const tbb::blocked_range<int>& part) {
                          move(bodies + part.begin(), part.size());
                      });
}

// The library's loop, each body on its own.
void IslandSearchWorld::predictUnconstraintMotion(btScalar timeStep) {
    moveInParallel([timeStep](btRigidBody** bodies, int count) {
        for (int i = 0; i < count; ++i) {
            btRigidBody* body = bodies[i];
            if (!body->isStaticOrKinematicObject()) {
                body->applyDamping(timeStep);
                body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
            }
        }
    });
}

// The library's per-body parts run side by side; continuous collision
// detection, which sweeps through the world and records contacts in it, one
// body after another as the library runs it.
void IslandSearchWorld::createPredictiveContacts(btScalar timeStep) {
    if (anyContinuous()) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    releasePredictiveContacts();
    moveInParallel([this, timeStep](btRigidBody** bodies, int count) {
        createPredictiveContactsInternal(bodies, count, timeStep);
    });
}

void IslandSearchWorld::integrateTransforms(btScalar timeStep) {
    if (anyContinuous() || m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    moveInParallel([this, timeStep](btRigidBody** bodies, int count) {
        integrateTransformsInternal(bodies, count, timeStep);
    });
}

// [SECTION] Unsplit islands in groups

// The library's sequential impulse solver taken apart into the stages of its
// solveGroup(): set up, one round of the split impulse, one iteration, finish.
// Each group's rows are the batch's rows for the group's bodies, in the
// batch's order.
class IslandSearchWorld::GroupSolver : public btSequentialImpulseConstraintSolver {
public:
    std::vector<btCollisionObject*> bodies;
    std::vector<btPersistentManifold*> manifolds;
    std::vector<btTypedConstraint*> joints;

    void clear() {
        bodies.clear();
        manifolds.clear();
        joints.clear();
    }

    void setUp(const btContactSolverInfo& info) {
        solveGroupCacheFriendlySetup(orNull(bodies), count(bodies), orNull(manifolds),
                                     count(manifolds), orNull(joints), count(joints), info,
                                     nullptr);
    }
    // The iterations solveGroupCacheFriendlyIterations() would run.
    int iterations(const btContactSolverInfo& info) const {
        return std::max(m_maxOverrideNumSolverIterations, info.m_numIterations);
    }
    // One pass of solveGroupCacheFriendlySplitImpulseIterations() over the
    // contacts; its residual.
    btScalar splitImpulseRound() {
        btScalar residual = 0.f;
        for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
            const btSolverConstraint& contact =
                m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
            const btScalar r = resolveSplitPenetrationImpulse(
                m_tmpSolverBodyPool[contact.m_solverBodyIdA],
                m_tmpSolverBodyPool[contact.m_solverBodyIdB], contact);
            residual = btMax(residual, r * r);
        }
        return residual;
    }
    btScalar iterate(int iteration, const btContactSolverInfo& info) {
        return solveSingleIteration(iteration, orNull(bodies), count(bodies), orNull(manifolds),
                                    count(manifolds), orNull(joints), count(joints), info, nullptr);
    }
    // solveGroupCacheFriendlySplitImpulseIterations() and, apart from it, the
    // rest of solveGroupCacheFriendlyIterations(), each stopping by its own residual.
    void splitImpulses(const btContactSolverInfo& info) {
        if (!info.m_splitImpulse) {
            return;
        }
        for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
            const btScalar residual = splitImpulseRound();
            if (residual <= info.m_leastSquaresResidualThreshold ||
                iteration >= info.m_numIterations - 1) {
                break;
            }
        }
    }
    void iterateAll(const btContactSolverInfo& info) {
        const int last = iterations(info) - 1;
        for (int iteration = 0; iteration <= last; ++iteration) {
            const btScalar residual = iterate(iteration, info);
            if (residual <= info.m_leastSquaresResidualThreshold || iteration >= last) {
                break;
            }
        }
    }
    void finish(const btContactSolverInfo& info) {
        solveGroupCacheFriendlyFinish(orNull(bodies), count(bodies), info);
    }

private:
    template <class T>
    static int count(const std::vector<T>& list) {
        return static_cast<int>(list.size());
    }
};

namespace {

// Whether the solver gives a body an entry of its own (a moving or kinematic
// rigid body), which it marks in the body: such a body must be in one group only.
bool hasSolverEntry(const btCollisionObject& object) {
    const btRigidBody* body = btRigidBody::upcast(&object);
    return body != nullptr && (body->getInvMass() != 0 || body->isKinematicObject());
}

}  // namespace

// Solvers of their own give the same numbers as the world's one when it is
// the library's sequential impulse solver and draws no random order, whose
// seed runs on from batch to batch.
bool IslandSearchWorld::solvesApart(const btContactSolverInfo& info) const {
    return !(info.m_solverMode & SOLVER_RANDMIZE_ORDER) &&
           m_constraintSolver->getSolverType() == BT_SEQUENTIAL_IMPULSE_SOLVER;
}

IslandSearchWorld::GroupSolver& IslandSearchWorld::nextGroup(int index) {
    while (static_cast<int>(groups_.size()) <= index) {
        groups_.push_back(std::make_unique<GroupSolver>());
    }
    return *groups_[index];
}

void IslandSearchWorld::addBatch(std::vector<btCollisionObject*>& bodies,
                                 std::vector<btPersistentManifold*>& manifolds,
                                 std::vector<btTypedConstraint*>& joints) {
    GroupSolver& batch = nextGroup(batchCount_++);
    batch.bodies.swap(bodies);
    batch.manifolds.swap(manifolds);
    batch.joints.swap(joints);
    bodies.clear();
    manifolds.clear();
    joints.clear();
}

// The library solves batch after batch, each set up, iterated and finished
// before the next, and each with an entry for the static bodies of its own.
// Batches share no body with a solver entry, no contact and no joint, so
// solving them side by side gives each the same numbers. Penetrations are
// resolved one batch after another: the library counts them in a global
// without a lock.
void IslandSearchWorld::solveBatches(const btContactSolverInfo& info) {
    const int batches = batchCount_;
    batchCount_ = 0;
    const auto inParallel = [this, batches](auto work) {
        tbb::parallel_for(0, batches, [this, &work](int b) { work(*groups_[b]); });
    };
    inParallel([&info](GroupSolver& batch) { batch.setUp(info); });
    for (int b = 0; b < batches; ++b) {
        groups_[b]->splitImpulses(info);
    }
    inParallel([&info](GroupSolver& batch) {
        batch.iterateAll(info);
        batch.finish(info);
    });
}

// Islands go to groups in runs of the joint list, which is sorted by island,
// each run ending with an island; a body follows its island, a contact
// manifold and a joint their bodies. Anything that would put one solver entry
// in two groups (a kinematic body, bodies the library did not join into one
// island) leaves the batch whole.
bool IslandSearchWorld::solveInGroups(btCollisionObject** bodies, int numBodies,
                                      btPersistentManifold** manifolds, int numManifolds,
                                      btTypedConstraint** joints, int numJoints,
                                      const btContactSolverInfo& info) {
    lastGroupCount_ = 1;
    const int wanted = std::min(2 * tbb::this_task_arena::max_concurrency(),
                                numJoints / std::max(jointsPerGroup_, 1));
    if (wanted < 2 || !solvesApart(info)) {
        return false;
    }

    int largestTag = -1;
    for (int i = 0; i < numBodies; ++i) {
        if (btRigidBody::upcast(bodies[i]) == nullptr) {
            return false;  // a ghost or other object the solver maps to no entry of its own
        }
        largestTag = std::max(largestTag, bodies[i]->getIslandTag());
    }
    groupOfIsland_.assign(static_cast<size_t>(largestTag) + 1, 0);
    int groups = 1;
    for (int j = 0; j < numJoints; ++j) {
        const int island = islandOf(joints[j]);
        const bool runFull = j >= groups * numJoints / wanted;
        if (runFull && groups < wanted && island != islandOf(joints[j - 1])) {
            ++groups;
        }
        if (island >= 0) {
            groupOfIsland_[island] = groups - 1;
        }
    }
    if (groups < 2) {
        return false;
    }

    // The group of an object with a solver entry, -1 for one without, -2 for
    // one that cannot be placed.
    const auto groupOf = [this](const btCollisionObject* object) {
        if (!hasSolverEntry(*object)) {
            return -1;
        }
        const int tag = object->getIslandTag();
        return object->isKinematicObject() || tag < 0 ? -2 : groupOfIsland_[tag];
    };
    // The group of something joining two objects: theirs, or group 0 when
    // neither has a solver entry; -2 when they differ.
    const auto groupOfPair = [&groupOf](const btCollisionObject* a, const btCollisionObject* b) {
        const int ga = groupOf(a);
        const int gb = groupOf(b);
        if (ga == -2 || gb == -2 || (ga >= 0 && gb >= 0 && ga != gb)) {
            return -2;
        }
        return std::max({ga, gb, 0});
    };

    for (int g = 0; g < groups; ++g) {
        nextGroup(g).clear();
    }
    for (int i = 0; i < numBodies; ++i) {
        const int g = groupOf(bodies[i]);
        if (g == -2) {
            return false;
        }
        if (g >= 0) {
            groups_[g]->bodies.push_back(bodies[i]);
        }
    }
    for (int m = 0; m < numManifolds; ++m) {
        const int g = groupOfPair(manifolds[m]->getBody0(), manifolds[m]->getBody1());
        if (g == -2) {
            return false;
        }
        groups_[g]->manifolds.push_back(manifolds[m]);
    }
    for (int j = 0; j < numJoints; ++j) {
        const int g = groupOfPair(&joints[j]->getRigidBodyA(), &joints[j]->getRigidBodyB());
        if (g == -2) {
            return false;
        }
        groups_[g]->joints.push_back(joints[j]);
    }

    // The batch's setup marks every body it is handed, static ones too; the
    // groups are only handed those with an entry.
    for (int i = 0; i < numBodies; ++i) {
        bodies[i]->setCompanionId(-1);
    }
    const auto inParallel = [this, groups](auto work) {
        tbb::parallel_for(0, groups, [this, &work](int g) { work(*groups_[g]); });
    };
    inParallel([&info](GroupSolver& group) { group.setUp(info); });

    // Penetrations are resolved one group after another: the library counts
    // them in a global without a lock. Contacts are few.
    if (info.m_splitImpulse) {
        for (int iteration = 0; iteration < info.m_numIterations; ++iteration) {
            btScalar residual = 0.f;
            for (int g = 0; g < groups; ++g) {
                residual = btMax(residual, groups_[g]->splitImpulseRound());
            }
            if (residual <= info.m_leastSquaresResidualThreshold ||
                iteration >= info.m_numIterations - 1) {
                break;
            }
        }
    }

    int iterations = 0;
    for (int g = 0; g < groups; ++g) {
        iterations = std::max(iterations, groups_[g]->iterations(info));
    }
    std::vector<btScalar> residuals(static_cast<size_t>(groups));
    for (int iteration = 0; iteration < iterations; ++iteration) {
        tbb::parallel_for(0, groups,
                          [&](int g) { residuals[g] = groups_[g]->iterate(iteration, info); });
        // The largest of the groups' residuals is the batch's, the largest of all rows'.
        btScalar residual = 0.f;
        for (btScalar r : residuals) {
            residual = btMax(residual, r);
        }
        if (residual <= info.m_leastSquaresResidualThreshold || iteration >= iterations - 1) {
            break;
        }
    }
    inParallel([&info](GroupSolver& group) { group.finish(info); });
    lastGroupCount_ = groups;
    return true;
}

}  // namespace thalorin::physics
