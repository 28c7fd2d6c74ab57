#include "physics/TentacleChain.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "physics/PhysicsWorld.h"

namespace thalorin::physics {

namespace {

// A link this many chain lengths away from its root has been thrown off by a
// blown-up solve; no joint stretches that far.
constexpr float kFlownOffChainLengths = 100.0f;

// Smallest inertia about a link's own axis, as a share of that across it.
constexpr float kMinAxialInertiaRatio = 1e-4f;

bool isFinite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

TentacleChain::TentacleChain(const btVector3& rootPosition, const btQuaternion& rootOrientation,
                             PhysicsWorld& world, float radius, float height)
    : radius_(radius),
      height_(height),
      rootPosition_(rootPosition),
      rootOrientation_(rootOrientation),
      world_(&world) {
    assert(world_->dynamicsWorld() && "the world must be created before its chains");
    // A zero or broken rotation would turn every link transform into NaN.
    const float lengthSquared = rootOrientation_.length2();
    if (!(lengthSquared > 0.0f) || !std::isfinite(lengthSquared)) {
        rootOrientation_ = btQuaternion(0, 0, 0, 1);
    }
    build();
}

TentacleChain::~TentacleChain() {
    destroy();
}

TentacleChain::TentacleChain(TentacleChain&& other) noexcept
    : radius_(other.radius_),
      height_(other.height_),
      rootPosition_(other.rootPosition_),
      rootOrientation_(other.rootOrientation_),
      links_(std::move(other.links_)),
      joints_(std::move(other.joints_)),
      shape_(std::move(other.shape_)),
      world_(other.world_) {
    // A moved-from vector is only "valid"; make the source's emptiness certain.
    other.links_.clear();
    other.joints_.clear();
    other.world_ = nullptr;
}

TentacleChain& TentacleChain::operator=(TentacleChain&& other) noexcept {
    if (this != &other) {
        destroy();
        radius_ = other.radius_;
        height_ = other.height_;
        rootPosition_ = other.rootPosition_;
        rootOrientation_ = other.rootOrientation_;
        links_ = std::move(other.links_);
        joints_ = std::move(other.joints_);
        shape_ = std::move(other.shape_);
        world_ = other.world_;
        other.links_.clear();
        other.joints_.clear();
        other.world_ = nullptr;
    }
    return *this;
}

void TentacleChain::build() {
    btDiscreteDynamicsWorld* dynamics = world_->dynamicsWorld();
    const float step = linkSpacing();

    shape_.reset(new btCapsuleShape(radius_, height_));
    btVector3 inertia(0, 0, 0);
    shape_->calculateLocalInertia(kLinkMass, inertia);
    // A slender capsule has next to no inertia about its own axis; the solver
    // diverges once the inertia across is some 10^7 times larger (a capsule
    // about 1 000 times longer than its radius). The ratio is held to 10^4,
    // which leaves every capsule shorter than about 280 radii as it is.
    const float across = std::max(inertia.x(), inertia.z());
    inertia.setY(std::max(inertia.y(), across * kMinAxialInertiaRatio));

    btTransform transform(rootOrientation_, rootPosition_);
    links_.reserve(kLinkCount);
    for (size_t k = 0; k < kLinkCount; ++k) {
        // The root is static (mass 0) yet gets the inertia of a moving link.
        const float mass = k == 0 ? 0.0f : kLinkMass;
        // No motion state: nothing reads one, and the world would update it
        // every step. The start is taken as a default motion state gives it,
        // the transform times the inverse of an identity centre-of-mass offset.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape_.get(), inertia);
        info.m_startWorldTransform = transform * btTransform::getIdentity().inverse();
        links_.emplace_back(new btRigidBody(info));
        btRigidBody* body = links_.back().get();
        // 2.05 down to 1.05; the library clamps damping into [0, 1].
        body->setDamping(static_cast<float>(5 - static_cast<int>(k)) / 6.0f * 1.5f + 0.8f, 0.3f);
        // The library puts a slow island to sleep, and a sleeping body ignores
        // the water current's forces: the tentacle would hang frozen until the
        // ball struck it. The current pushes every frame, so the links stay awake.
        if (k > 0) {
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world_->addLink(*body);
        transform.setOrigin(transform.getOrigin() + transform.getBasis() * btVector3(0, step, 0));
    }

    // Each pivot sits 1 unit beyond its capsule's end, so at rest the joint
    // pulls its two links 2 units into each other.
    const float pivot = step / 2.0f + 1.0f;
    const btTransform frameA(btQuaternion(0, 0, 0, 1), btVector3(0, pivot, 0));
    const btTransform frameB(btQuaternion(0, 0, 0, 1), btVector3(0, -pivot, 0));
    joints_.reserve(kLinkCount - 1);
    for (size_t k = 0; k + 1 < kLinkCount; ++k) {
        joints_.emplace_back(new btConeTwistConstraint(*links_[k], *links_[k + 1], frameA, frameB));
        // 0.09 pi at the root up to 0.27 pi at the tip.
        const float fraction =
            (1.0f - static_cast<float>(4 - static_cast<int>(k)) / 5.0f + 0.1f) * 0.6f;
        const float swing = static_cast<float>(fraction * 1.5707963705062866);
        joints_.back()->setLimit(swing, swing, 0.0f, 1.0f, 0.3f, 1.0f);
        // Joined links still collide with each other.
        dynamics->addConstraint(joints_.back().get(), false);
    }
}

void TentacleChain::destroy() {
    if (world_ != nullptr) {
        btDiscreteDynamicsWorld* dynamics = world_->dynamicsWorld();
        for (const auto& joint : joints_) {
            dynamics->removeConstraint(joint.get());
        }
        for (const auto& link : links_) {
            dynamics->removeRigidBody(link.get());
        }
    }
    // Joints refer to the bodies, the bodies to the shape: free in that order.
    joints_.clear();
    links_.clear();
    shape_.reset();
}

void TentacleChain::resetToRest() {
    if (world_ == nullptr) {
        return;
    }
    // Rebuilding from scratch also drops the links' contacts, whose remembered
    // impulses would otherwise carry a blown-up state into the next step.
    destroy();
    build();
}

bool TentacleChain::isSound() const {
    // Negative dimensions give a negative step: the chain then reaches the other way.
    const float reach =
        kFlownOffChainLengths * static_cast<float>(kLinkCount) * (std::fabs(linkSpacing()) + 2.0f);
    for (const auto& link : links_) {
        const btTransform& transform = link->getWorldTransform();
        const btMatrix3x3& basis = transform.getBasis();
        if (!isFinite(transform.getOrigin()) || !isFinite(basis[0]) || !isFinite(basis[1]) ||
            !isFinite(basis[2]) || !isFinite(link->getLinearVelocity()) ||
            !isFinite(link->getAngularVelocity())) {
            return false;
        }
        if (!((transform.getOrigin() - rootPosition_).length() <= reach)) {
            return false;
        }
    }
    return true;
}

TentacleChain::LinkTransform TentacleChain::linkTransform(size_t k) const {
    assert(k < links_.size() && "link index past the chain");
    const btTransform& transform = links_[k]->getWorldTransform();
    const btVector3& origin = transform.getOrigin();
    const btQuaternion rotation = transform.getRotation();
    return {reef::Vec3f(origin.x(), origin.y(), origin.z()),
            reef::Quatf(rotation.x(), rotation.y(), rotation.z(), rotation.w())};
}

reef::Vec3f TentacleChain::linkCentre(size_t k) const {
    assert(k < links_.size() && "link index past the chain");
    const btVector3& origin = links_[k]->getWorldTransform().getOrigin();
    return reef::Vec3f(origin.x(), origin.y(), origin.z());
}

reef::Matrix44f TentacleChain::linkMatrix(size_t k) const {
    assert(k < links_.size() && "link index past the chain");
    reef::Matrix44f matrix;
    links_[k]->getWorldTransform().getOpenGLMatrix(matrix.m.data());
    return matrix;
}

btRigidBody& TentacleChain::link(size_t k) const {
    assert(k < links_.size() && "link index past the chain");
    return *links_[k];
}

btConeTwistConstraint& TentacleChain::joint(size_t k) const {
    assert(k < joints_.size() && "joint index past the chain");
    return *joints_[k];
}

}  // namespace thalorin::physics
