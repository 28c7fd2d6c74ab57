// The model as a whole: construction, rebuild and the frame update, the
// water current, and poses read and shown.
#include "model/AnemoneModel.h"

#include <btBulletDynamicsCommon.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace thalorin::model {

namespace {

// Chains per task for the per-chain work of an update: a chain's check or
// push is short, so a task takes many (bench/PhysicsBench.cpp measures it).
constexpr size_t kChainsPerTask = 64;

}  // namespace

uint64_t AnemoneModel::nextIndexRevision() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

AnemoneModel::AnemoneModel()
    : bodyTarget_{bodyPositions_, bodyNormals_, bodyIndices_, bodyTexCoords_, bodyHeights_} {
    physicsWorld_.createWorld();
    ballPosition_ = physicsWorld_.ballMotionPosition();
}

AnemoneModel::~AnemoneModel() {
    // Chains take their bodies out of the world: they must go first.
    destroyTentacleChains();
}

void AnemoneModel::rebuild(AnemoneSettings& settings) {
    ++rebuildCount_;
    const ShapeSettings lastShape = shape_;
    const TentacleSettings lastTentacles = tentacles_;
    shape_ = settings.shape;
    tentacles_ = settings.tentacles;
    current_ = settings.current;
    limitParameters(lastShape, lastTentacles);
    settings.shape = shape_;
    settings.tentacles = tentacles_;
    bodyMesh_.clear();
    bodyTarget_.clear();
    clearTentacleArrays();

    buildBody();
    maxBodyHeight_ =
        bodyHeights_.empty() ? 0.0f : *std::max_element(bodyHeights_.begin(), bodyHeights_.end());
    placeTentacles();
    readTubeKnots();
    fillTubes();
    normaliseHeights();

    bodyMesh_.appendPositions(bodyPositions_.data(), bodyPositions_.size());
    bodyMesh_.appendIndices(bodyIndices_.data(), bodyIndices_.size());
    indexRevision_ = nextIndexRevision();
    bodyMesh_.appendNormals(bodyNormals_.data(), bodyNormals_.size());
    bodyMesh_.appendTexCoords(bodyTexCoords_.data(), bodyTexCoords_.size());
}

void AnemoneModel::clearTentacleArrays() {
    tentacleMesh_.clear();
    tentacleHeights_.clear();
    indicesFilledFor_.reset();
    constantsScaledFor_.reset();
}

// A time that does not move forward (the 'u' key's time 0, a repeated time)
// still regenerates the geometry; the library keeps the negative time and
// takes it back from the next step (PhysicsWorld::stepSimulation). A time that
// is not a number is neither remembered nor stepped. A chain (or the ball)
// whose state is no longer a number is put back at rest before anything is
// built from it.
void AnemoneModel::update(float time) {
    resumeOwnPose();
    float dt = 0.0f;
    const bool finite = std::isfinite(time);
    if (finite) {
        dt = time - lastUpdateTime_;
        lastUpdateTime_ = time;
    }

    // Checked side by side (reading only), reset one after another (a reset
    // changes the world).
    chainSound_.resize(tentacleChains_.size());
    tbb::parallel_for(tbb::blocked_range<size_t>(0, tentacleChains_.size(), kChainsPerTask),
                      [this](const tbb::blocked_range<size_t>& part) {
                          for (size_t i = part.begin(); i != part.end(); ++i) {
                              chainSound_[i] = tentacleChains_[i].isSound();
                          }
                      });
    for (size_t i = 0; i < tentacleChains_.size(); ++i) {
        if (!chainSound_[i]) {
            tentacleChains_[i].resetToRest();
        }
    }
    // The tubes need the link centres from before the step, and nothing of the
    // world after: they are built while the world steps. Should the step
    // throw, the group's destructor waits for them.
    readTubeKnots();
    tbb::task_group tubes;
    tubes.run([this] {
        fillTubes();
        scaleTentacleHeights();
    });
    stepWorld(time, dt, finite);
    tubes.wait();
}

void AnemoneModel::stepWorld(float time, float dt, bool finite) {
    physicsWorld_.resetBallIfBroken();
    ballPosition_ = physicsWorld_.ballMotionPosition();
    if (finite) {
        applyCurrent(time);
        physicsWorld_.stepSimulation(dt);
    }
}

// A smooth force field slowly changing in time. Static root links are left
// out: the library never moves them, and it never clears the force they would
// accumulate. Each link's force is its own: chains are pushed side by side.
void AnemoneModel::applyCurrent(float clockTime) {
    const float time = clockTime * current_.speed;
    const float* f = current_.frequencies;
    const float a = static_cast<float>(std::cos(static_cast<double>(f[0] * time)));
    const float b = static_cast<float>(std::sin(static_cast<double>(f[1] * time)));
    const float c = static_cast<float>(std::cos(static_cast<double>(f[2] * time)));
    const float d = static_cast<float>(std::cos(static_cast<double>(f[3] * time)));
    tbb::parallel_for(tbb::blocked_range<size_t>(0, tentacleChains_.size(), kChainsPerTask),
                      [&](const tbb::blocked_range<size_t>& part) {
                          for (size_t i = part.begin(); i != part.end(); ++i) {
                              pushWithCurrent(tentacleChains_[i], current_, a, b, c, d);
                          }
                      });
}

void AnemoneModel::pushWithCurrent(const physics::TentacleChain& chain,
                                   const CurrentSettings& current, float a, float b, float c,
                                   float d) {
    const float strength = current.strength;
    const float reach = current.reach;
    // Unturned, the force is exactly the field's.
    const bool turned = current.direction != 0;
    const double angle = static_cast<double>(current.direction) * (M_PI / 180.0);
    const float cosine = static_cast<float>(std::cos(angle));
    const float sine = static_cast<float>(std::sin(angle));
    for (size_t k = 0; k < chain.linkCount(); ++k) {
        btRigidBody& body = chain.link(k);
        if (body.isStaticObject()) {
            continue;
        }
        const btVector3& origin = body.getWorldTransform().getOrigin();
        const float X = origin.x() / reach;
        const float Y = origin.y() / reach;
        const float Z = origin.z() / reach;
        const float sinX = static_cast<float>(std::sin(static_cast<double>(X)));
        const double sum = sinX + a;
        const float fx = static_cast<float>(static_cast<double>(strength) * (sum * sum) * b);
        const float fy =
            strength * static_cast<float>(std::sin(static_cast<double>(Z * X + X))) * c;
        const float fz =
            strength * static_cast<float>(std::cos(static_cast<double>(Y * X + Z))) * d;
        if (turned) {
            body.applyCentralForce(btVector3(cosine * fx + sine * fz, fy, cosine * fz - sine * fx));
        } else {
            body.applyCentralForce(btVector3(fx, fy, fz));
        }
    }
}

}  // namespace thalorin::model

// [SECTION] Poses

namespace thalorin::model {

ModelPose AnemoneModel::pose() const {
    ModelPose pose;
    for (const physics::TentacleChain& chain : tentacleChains_) {
        for (size_t k = 1; k < chain.linkCount(); ++k) {
            pose.links.push_back(chain.linkTransform(k));
        }
    }
    pose.ball = physicsWorld_.ballMotionPosition();
    return pose;
}

void AnemoneModel::showPose(const ModelPose& pose) {
    const bool holding = !heldTransforms_.empty();
    size_t i = 0;
    for (const physics::TentacleChain& chain : tentacleChains_) {
        for (size_t k = 1; k < chain.linkCount(); ++k, ++i) {
            assert(i < pose.links.size() && "a pose of this build");
            btRigidBody& link = chain.link(k);
            if (!holding) {
                heldTransforms_.push_back(link.getWorldTransform());
            }
            const physics::TentacleChain::LinkTransform& shown = pose.links[i];
            link.setWorldTransform(btTransform(
                btQuaternion(shown.orientation.x, shown.orientation.y, shown.orientation.z,
                             shown.orientation.w),
                btVector3(shown.position.x, shown.position.y, shown.position.z)));
        }
    }
    assert(i == pose.links.size() && "a pose of this build");
    readTubeKnots();
    fillTubes();
    scaleTentacleHeights();
    ballPosition_ = pose.ball;
}

void AnemoneModel::resumeOwnPose() {
    if (heldTransforms_.empty()) {
        return;
    }
    size_t i = 0;
    for (const physics::TentacleChain& chain : tentacleChains_) {
        for (size_t k = 1; k < chain.linkCount(); ++k, ++i) {
            chain.link(k).setWorldTransform(heldTransforms_[i]);
        }
    }
    heldTransforms_.clear();
}

void AnemoneModel::restart(AnemoneSettings& settings) {
    heldTransforms_.clear();
    destroyTentacleChains();
    physicsWorld_.recreateWorld();
    lastUpdateTime_ = 0;
    ballPosition_ = physicsWorld_.ballMotionPosition();
    rebuild(settings);
}

}  // namespace thalorin::model
