#include "physics/IslandSearchWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <algorithm>
#include <vector>

namespace thalorin {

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

// Hands islands to the solver as the library's island callback does: all at
// once when islands are not split; otherwise each island alone when the
// solver's minimum batch is 1 or less, else gathered into batches that are
// solved once they hold more joints and contact manifolds than that minimum.
class SearchingIslandCallback : public btSimulationIslandManager::IslandCallback {
public:
    SearchingIslandCallback(btContactSolverInfo& info, btConstraintSolver& solver,
                            btTypedConstraint** sorted, int count, btIDebugDraw* drawer,
                            btDispatcher* dispatcher)
        : info_(info),
          solver_(solver),
          sorted_(sorted),
          count_(count),
          drawer_(drawer),
          dispatcher_(dispatcher) {}

    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override {
        if (islandId < 0) {
            solver_.solveGroup(bodies, numBodies, manifolds, numManifolds, sorted_, count_, info_,
                               drawer_, dispatcher_);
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

    // Solves what the batch holds (possibly nothing) and empties it.
    void solveBatch() {
        solver_.solveGroup(orNull(bodies_), static_cast<int>(bodies_.size()), orNull(manifolds_),
                           static_cast<int>(manifolds_.size()), orNull(joints_),
                           static_cast<int>(joints_.size()), info_, drawer_, dispatcher_);
        bodies_.clear();
        manifolds_.clear();
        joints_.clear();
    }

private:
    template <class T>
    static T* orNull(std::vector<T>& list) {
        return list.empty() ? nullptr : list.data();
    }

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

}  // namespace

// The library's solveConstraints() step by step, with its island callback
// replaced.
void IslandSearchWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) {
        m_sortedConstraints[i] = m_constraints[i];
    }
    m_sortedConstraints.quickSort(ByIsland());
    btTypedConstraint** sorted = m_sortedConstraints.size() > 0 ? &m_sortedConstraints[0] : nullptr;

    SearchingIslandCallback callback(solverInfo, *m_constraintSolver, sorted,
                                     m_sortedConstraints.size(), getDebugDrawer(), getDispatcher());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &callback);
    callback.solveBatch();
    m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
}

}  // namespace thalorin
