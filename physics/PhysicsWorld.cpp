#include "physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "physics/IslandSearchWorld.h"

namespace thalorin::physics {

static_assert(sizeof(btScalar) == sizeof(float), "the rigid-body library must use floats");

namespace {

const btVector3 kBallStart(150, 300, 0);

bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

bool isFinite(const btTransform& t) {
    const btMatrix3x3& basis = t.getBasis();
    return isFinite(t.getOrigin()) && isFinite(basis[0]) && isFinite(basis[1]) &&
           isFinite(basis[2]);
}

}  // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    assert((!world_ || (world_->getNumConstraints() == 0 && world_->getNumCollisionObjects() <= 1)) &&
           "tentacle chains must be destroyed before their world");
}

void PhysicsWorld::createWorld() {
    assert(!world_ && "createWorld() runs once");
    broadphase_.reset(new btDbvtBroadphase());

    btDefaultCollisionConstructionInfo info;
    info.m_persistentManifoldPool = nullptr;
    info.m_collisionAlgorithmPool = nullptr;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    info.m_customCollisionAlgorithmMaxElementSize = 0;
    info.m_useEpaPenetrationAlgorithm = true;
    collisionConfiguration_.reset(new btDefaultCollisionConfiguration(info));

    dispatcher_.reset(new btCollisionDispatcher(collisionConfiguration_.get()));
    solver_.reset(new btSequentialImpulseConstraintSolver());
    world_.reset(new IslandSearchWorld(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                      collisionConfiguration_.get()));
    world_->setGravity(btVector3(0, kGravity, 0));

    ballShape_.reset(new btSphereShape(kBallRadius));
    ballMotionState_.reset(new btDefaultMotionState(
        btTransform(btQuaternion(0, 0, 0, 1), kBallStart), btTransform::getIdentity()));
    ballMass_ = kBallMass;
    ballShape_->calculateLocalInertia(ballMass_, ballInertia_);
    btRigidBody::btRigidBodyConstructionInfo ballInfo(ballMass_, ballMotionState_.get(),
                                                      ballShape_.get(), ballInertia_);
    ballBody_.reset(new btRigidBody(ballInfo));
    world_->addRigidBody(ballBody_.get());
}

void PhysicsWorld::recreateWorld() {
    assert(world_ && world_->getNumCollisionObjects() <= 1 &&
           "tentacle chains must be destroyed before their world");
    // The order of the destructor: the world still removes the ball's
    // broadphase entry.
    world_.reset();
    solver_.reset();
    dispatcher_.reset();
    collisionConfiguration_.reset();
    broadphase_.reset();
    ballMotionState_.reset();
    ballBody_.reset();
    ballShape_.reset();
    tentacleContacts_ = true;
    createWorld();
}

void PhysicsWorld::placeBall() {
    ballBody_->setWorldTransform(btTransform(btQuaternion(0, 0, 0, 1), kBallStart));
    ballBody_->setLinearVelocity(btVector3(0, 0, 0));
}

void PhysicsWorld::throwBall() {
    assert(ballBody_ && "throwBall() needs createWorld() first");
    placeBall();
    ballBody_->applyCentralImpulse(btVector3(-200000, 50, 0));
    // A ball that came to rest may have been put to sleep; the throw must move it.
    ballBody_->activate(true);
}

int PhysicsWorld::stepSimulation(float dt) {
    if (!std::isfinite(dt)) {
        // Refused: it would poison the library's clock for good. The forces
        // applied for this step go, as a step would have cleared them.
        world_->clearForces();
        return 0;
    }
    // Within these bounds the library's count of due substeps fits an int; it
    // runs ten of them at most and drops the rest of the time.
    dt = std::clamp(dt, -kMaxStepSeconds, kMaxStepSeconds);
    return std::min(world_->stepSimulation(dt, kMaxSubSteps, kFixedTimeStep), kMaxSubSteps);
}

void PhysicsWorld::setTentacleContacts(bool on) {
    assert(world_->getNumCollisionObjects() <= 1 && "links keep the filter they were added with");
    tentacleContacts_ = on;
    world_->getSimulationIslandManager()->setSplitIslands(on);
}

btDiscreteDynamicsWorld* PhysicsWorld::dynamicsWorld() const {
    return world_.get();
}

void PhysicsWorld::addLink(btRigidBody& link) {
    if (tentacleContacts_) {
        world_->addRigidBody(&link);
    } else {
        world_->addRigidBody(&link, kLinkGroup, kBallGroup);
    }
}

void PhysicsWorld::dropOverlappingPairs() {
    btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // From the back, so that no removal has to move another pair.
    while (pairs.size() > 0) {
        const btBroadphasePair& pair = pairs[pairs.size() - 1];
        cache->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher_.get());
    }
}

reef::Vec3f PhysicsWorld::ballMotionPosition() const {
    btTransform transform;
    ballMotionState_->getWorldTransform(transform);
    const btVector3& origin = transform.getOrigin();
    return reef::Vec3f(origin.x(), origin.y(), origin.z());
}

bool PhysicsWorld::resetBallIfBroken() {
    btTransform shown;
    ballMotionState_->getWorldTransform(shown);
    if (isFinite(ballBody_->getWorldTransform()) && isFinite(ballBody_->getLinearVelocity()) &&
        isFinite(ballBody_->getAngularVelocity()) && isFinite(shown)) {
        return false;
    }
    // Leaving and re-entering the world drops the ball's contacts, whose
    // remembered impulses would carry the NaN back in.
    world_->removeRigidBody(ballBody_.get());
    const btTransform start(btQuaternion(0, 0, 0, 1), kBallStart);
    placeBall();
    ballBody_->setInterpolationWorldTransform(start);
    ballBody_->setAngularVelocity(btVector3(0, 0, 0));
    ballBody_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    ballBody_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    ballBody_->clearForces();
    ballMotionState_->setWorldTransform(start);
    world_->addRigidBody(ballBody_.get());
    return true;
}

}  // namespace thalorin::physics
