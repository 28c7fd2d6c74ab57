#pragma once
// The rigid-body world the tentacles live in, and the heavy ball the user
// throws through them. Owns every world object it creates.

#include <LinearMath/btVector3.h>

#include <memory>

#include "framework/math/Vector.h"

class btCollisionDispatcher;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btSphereShape;
struct btDefaultMotionState;

namespace thalorin::physics {

class IslandSearchWorld;

class PhysicsWorld {
public:
    static constexpr float kBallRadius = 30.0f;
    static constexpr float kBallMass = 2000.0f;
    static constexpr float kGravity = -25.0f;
    static constexpr int kMaxSubSteps = 10;
    static constexpr float kFixedTimeStep = 0.016666668f;
    // Largest |dt| handed to the library (11.5 days).
    static constexpr float kMaxStepSeconds = 1e6f;
    // Collision filter groups. The ball keeps the library's default group
    // (and its mask of every group), so it meets links of any kind; tentacle
    // links without contacts have a group of their own, past the library's.
    static constexpr int kBallGroup = 1;
    static constexpr int kLinkGroup = 64;

    // Empty until createWorld().
    PhysicsWorld();
    // Every tentacle chain must have been destroyed before: the world only
    // removes the ball's broadphase entry.
    ~PhysicsWorld();
    // Chains keep a pointer to their world.
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Builds the world with gravity (0, -25, 0) and adds the ball at its start.
    void createWorld();
    // Throws the world and the ball away and builds them anew, as
    // createWorld() does: what it then does is what a new world does, to the
    // last bit. Only while no tentacle link is in it (asserted).
    void recreateWorld();
    // Puts the ball back at its start and sends it across the anemone towards -X.
    void throwBall();
    // Advances the world by dt in fixed 1/60 s substeps, at most ten of them,
    // and returns how many ran. The library keeps the time left over: a
    // negative dt (the 'u' key's time 0 after the clock has run) is owed back
    // by the next call, which then steps as if the 'u' key had not been
    // pressed. A dt that is not finite is refused.
    int stepSimulation(float dt);

    // Whether tentacle links collide with everything, as bodies added to the
    // library do by default (true, the start), or only with the ball. Without
    // contacts the chains are solved in one batch instead of island by island:
    // fewer solver calls for many small islands, and numbers that come out
    // slightly different. Only while no link is in the world (asserted):
    // links keep the filter they were added with.
    void setTentacleContacts(bool on);
    bool tentacleContacts() const { return tentacleContacts_; }
    // Adds a tentacle link, filtered as tentacleContacts() says.
    void addLink(btRigidBody& link);

    // Forgets every overlapping pair (and its contacts) at once. The library
    // searches all pairs whenever a body leaves, so emptying a crowded world
    // body by body costs bodies x pairs; after this each removal finds none.
    // Only for use just before every body but the ball leaves: pairs between
    // bodies that stay and do not move would not be found again.
    void dropOverlappingPairs();

    // Origin of the transform the ball's motion state reports.
    reef::Vec3f ballMotionPosition() const;
    // Puts the ball back at its start, at rest, when its state is no longer a
    // number, so that it cannot spread NaN through its contacts. Returns
    // whether it had to.
    bool resetBallIfBroken();

    btDiscreteDynamicsWorld* dynamicsWorld() const;
    btCollisionDispatcher* dispatcher() const { return dispatcher_.get(); }
    btRigidBody* ballBody() const { return ballBody_.get(); }
    float ballMass() const { return ballMass_; }

private:
    void placeBall();

    // Destroyed in reverse: world, solver, dispatcher, collision configuration
    // and broadphase in that order, then the ball, which must outlive the world
    // because the world's destructor still removes its broadphase entry.
    std::unique_ptr<btSphereShape> ballShape_;
    std::unique_ptr<btRigidBody> ballBody_;
    std::unique_ptr<btDefaultMotionState> ballMotionState_;
    btVector3 ballInertia_{0, 0, 0};
    float ballMass_ = 0;
    bool tentacleContacts_ = true;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btDefaultCollisionConfiguration> collisionConfiguration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<IslandSearchWorld> world_;
};

}  // namespace thalorin::physics
