#pragma once
// The library's discrete world with one change: to solve an island it finds
// the island's joints by binary search in the joint list sorted by island,
// where the library scans that whole list once per island. With a thousand
// chains, each an island of its own, those scans took a fifth of a step. The
// solver is handed the same groups in the same order, so the results are the
// same bit for bit.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace thalorin {

class IslandSearchWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void solveConstraints(btContactSolverInfo& solverInfo) override;
};

}  // namespace thalorin
