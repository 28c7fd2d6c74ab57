// Which bodies of a physics world touch: its contact manifolds that hold
// points, counted by what they join.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "physics/PhysicsWorld.h"

struct TouchingPairs {
    int ballAndLink = 0;
    int twoLinks = 0;
};

inline TouchingPairs touchingPairs(const thalorin::physics::PhysicsWorld& world) {
    TouchingPairs found;
    btCollisionDispatcher& dispatcher = *world.dispatcher();
    const btCollisionObject* ball = world.ballBody();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() == 0) {
            continue;
        }
        const bool withBall = manifold.getBody0() == ball || manifold.getBody1() == ball;
        ++(withBall ? found.ballAndLink : found.twoLinks);
    }
    return found;
}
