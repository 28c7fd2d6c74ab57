// Regression anchors for the frame update's work: the tentacle meshes and the
// physics state after a second of frames, as hashes of their bits. The
// expected hashes are the ones the model produced before its tubes, solver and
// bodies were made faster; any change in what an update computes, down to one
// bit of one vertex or velocity, changes them. No GL needed.
#include "model/AnemoneModel.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace thalorin::test {
namespace {

// FNV-1a over the bytes of each value in turn.
class BitHash {
public:
    template <class T>
    void add(const std::vector<T>& values) {
        add(values.data(), values.size() * sizeof(T));
    }
    void add(const btVector3& v) {
        const float xyz[3] = {v.x(), v.y(), v.z()};
        add(xyz, sizeof(xyz));
    }
    void add(const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) {
            value_ = (value_ ^ p[i]) * 0x100000001b3ull;
        }
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

uint64_t meshHash(const model::AnemoneModel& model) {
    const model::TriangleMesh& mesh = model.tentacleMesh();
    BitHash hash;
    hash.add(mesh.positions());
    hash.add(mesh.normals());
    hash.add(mesh.texCoords());
    hash.add(mesh.indices());
    hash.add(model.tentacleHeights());
    return hash.value();
}

void addBody(BitHash& hash, const btRigidBody& body) {
    const btTransform& t = body.getWorldTransform();
    hash.add(t.getOrigin());
    hash.add(t.getBasis()[0]);
    hash.add(t.getBasis()[1]);
    hash.add(t.getBasis()[2]);
    hash.add(body.getLinearVelocity());
    hash.add(body.getAngularVelocity());
}

uint64_t physicsHash(const model::AnemoneModel& model) {
    BitHash hash;
    for (const physics::TentacleChain& chain : model.tentacleChains()) {
        for (size_t k = 0; k < chain.linkCount(); ++k) {
            addBody(hash, chain.link(k));
        }
    }
    addBody(hash, *model.physicsWorld().ballBody());
    hash.add(&model.ballPosition(), sizeof(model.ballPosition()));
    return hash.value();
}

int touchingManifolds(const model::AnemoneModel& model) {
    btCollisionDispatcher* dispatcher = model.physicsWorld().dispatcher();
    int touching = 0;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        touching += dispatcher->getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
    }
    return touching;
}

// A crowded crown like bench/PhysicsBench.cpp's lush one at a fifth of its
// tentacles: 60 in the first of 5 lines (60, 40, 30, 24, 20: 174 tentacles)
// on a dome of top radius 200, with capsules of radius 3 and height 10.
void crowded(model::AnemoneSettings& look) {
    look.tentacles.inLine = 60;
    look.tentacles.lines = 5;
    look.shape.topRadius = 200;
    look.shape.capScale = 0.25f;
    look.tentacles.radius = 3;
    look.tentacles.height = 10;
}

// Sixty frames at 60 fps, the ball thrown through the tentacles at frame 10
// and again at frame 40; between the throws one update whose time does not
// move (the 'u' key). The hashes are taken after the last frame; the mesh
// shows the state before the last step, the physics the state after it.
TEST(FrameAnchor, MeshesAndPhysicsAfterASecond) {
    const struct {
        const char* name;
        std::function<void(model::AnemoneSettings&)> setUp;
        uint64_t mesh;
        uint64_t physics;
    } cases[] = {
        {"defaults", [](model::AnemoneSettings&) {}, 0xbee045c720e6de40ull, 0xd22942eae900f8baull},
        {"defaults without contacts",
         [](model::AnemoneSettings& m) { m.tentacles.contacts = false; }, 0x038775294e16fed5ull,
         0x3f4d2214cd6c3eb1ull},
        {"crowded without contacts",
         [](model::AnemoneSettings& m) {
             crowded(m);
             m.tentacles.contacts = false;
         },
         0x7c501fd4f8c36fa1ull, 0x617db10d42665e23ull},
        {"crowded with contacts", crowded, 0x80be65169f07956bull, 0xa68856abf76c7a80ull},
        {"cylindrical tentacles without contacts",
         [](model::AnemoneSettings& m) {
             m.tentacles.cylindrical = true;
             m.tentacles.contacts = false;
         },
         0x97be524e6c80a6a6ull, 0x3f4d2214cd6c3eb1ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::AnemoneModel model;
        model::AnemoneSettings look;
        c.setUp(look);
        model.rebuild(look);
        int touching = 0;
        for (int frame = 0; frame < 60; ++frame) {
            if (frame == 10 || frame == 40) {
                model.throwBall();
            }
            if (frame == 25) {
                model.update(model.lastUpdateTime());
            }
            model.update(static_cast<float>(frame) / 60.0f);
            touching += touchingManifolds(model);
        }
        // The ball must have met tentacles for the anchor to cover contacts.
        EXPECT_GT(touching, 0);
        EXPECT_EQ(meshHash(model), c.mesh) << std::hex << meshHash(model);
        EXPECT_EQ(physicsHash(model), c.physics) << std::hex << physicsHash(model);
    }
}

}  // namespace
}  // namespace thalorin::test
