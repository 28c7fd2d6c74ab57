#pragma once
// The library's discrete world with one change: to solve an island it finds
// the island's joints by binary search in the joint list sorted by island,
// where the library scans that whole list once per island. With a thousand
// chains, each an island of its own, those scans took a fifth of a step. The
// solver is handed the same groups in the same order, so the results are the
// same bit for bit; the library's own way stays available to compare.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace thalorin {

class IslandSearchWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // True (the start): joints found by search; false: the library's own scan.
    void setIslandSearch(bool on) { islandSearch_ = on; }
    bool islandSearch() const { return islandSearch_; }

    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    bool islandSearch_ = true;
};

}  // namespace thalorin
