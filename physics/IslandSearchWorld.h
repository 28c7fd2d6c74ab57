#pragma once
// The library's discrete world with three changes to how it steps:
// - To solve an island it finds the island's joints by binary search in the
//   joint list sorted by island, where the library scans that whole list once
//   per island. With a thousand chains, each an island of its own, those scans
//   took a fifth of a step.
// - When islands are not split, it solves them in groups of whole islands on
//   every core, where the library solves them all in one batch. Islands share
//   no moving body, so each row of the batch computes the same numbers in its
//   group; the groups go through each solver iteration together and stop when
//   the whole batch would. Split islands gathered into batches (the solver's
//   minimum batch size above 1) are solved side by side as well: the library
//   solves them one after another, each with its own stopping rule.
// - It moves the bodies before and after the solve (damping and predicted
//   transforms, integration) on every core, each body as the library does,
//   unless a body uses continuous collision detection, which searches the
//   world.
// The solver is handed the same bodies, joints and contacts in the same order,
// so the results are the same bit for bit, with one exception: a number that
// is no longer finite (a broken chain) spreads only through its group, where
// in one batch it reaches every chain through the static bodies' shared
// entry. With another solver than the library's sequential impulse one, or a
// random order of rows, the world solves as the library does.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <memory>
#include <vector>

namespace thalorin::physics {

class IslandSearchWorld : public btDiscreteDynamicsWorld {
public:
    IslandSearchWorld(btDispatcher* dispatcher, btBroadphaseInterface* pairCache,
                      btConstraintSolver* constraintSolver,
                      btCollisionConfiguration* collisionConfiguration);
    ~IslandSearchWorld() override;

    void solveConstraints(btContactSolverInfo& solverInfo) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

public:
    // Fewest joints a group of islands solved apart holds: below twice this
    // many the unsplit islands are solved in one batch, as the library does.
    static constexpr int kDefaultJointsPerGroup = 256;
    void setJointsPerGroup(int joints) { jointsPerGroup_ = joints; }
    // How many groups the last solve of unsplit islands used (1: one batch).
    int lastGroupCount() const { return lastGroupCount_; }

private:
    class GroupSolver;
    class SearchingIslandCallback;

    // Solves every island at once, in groups when that gives the same numbers;
    // false when it did not (the caller then solves the one batch).
    // Whether a body uses continuous collision detection.
    bool anyContinuous() const;
    // Runs `move` on runs of the moving bodies side by side.
    template <class Move>
    void moveInParallel(Move move);

    bool solveInGroups(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, btTypedConstraint** joints, int numJoints,
                       const btContactSolverInfo& info);

    // Whether groups and batches may be solved by solvers of their own.
    bool solvesApart(const btContactSolverInfo& info) const;
    // The solver of group or batch `index`, made when there are not that many yet.
    GroupSolver& nextGroup(int index);
    // Takes the batch's lists (leaving them empty) for solveBatches().
    void addBatch(std::vector<btCollisionObject*>& bodies,
                  std::vector<btPersistentManifold*>& manifolds,
                  std::vector<btTypedConstraint*>& joints);
    void solveBatches(const btContactSolverInfo& info);

    int jointsPerGroup_ = kDefaultJointsPerGroup;
    int batchCount_ = 0;
    int lastGroupCount_ = 1;
    std::vector<std::unique_ptr<GroupSolver>> groups_;
    std::vector<int> groupOfIsland_;
};

}  // namespace thalorin::physics
