/*
 * Controls one rigid body through a BodyState it shares with the physics world. While a Bullet
 * body exists, reads of velocity and pose come from Bullet; without one, velocities are kept in
 * the state and the pose is the transform's. Velocity changes and impulses reach the Bullet body
 * at once, whereas continuous forces, moves and sleep are only recorded in the state. Enabling
 * enters the scene's world, and disabling or destruction leaves it.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

using namespace physics_internal;

namespace {
void RequireFinite(const Vec3& v, const char* what) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        throw std::invalid_argument(std::string("Rigidbody::") + what + ": vector must be finite");
    }
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {}

Rigidbody::~Rigidbody() {
    if (state_->world) state_->world->RemoveBody(*this, false);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN is rejected too; infinity needs the second test.
    // Throwing here leaves the old mass in place.
    if (!(mass > 0) || !std::isfinite(mass)) {
        throw std::invalid_argument("Rigidbody::SetMass: mass must be positive, got " + std::to_string(mass));
    }
    mass_ = mass;
    if (state_->world) state_->world->ReapplyKinematic(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // Without a Bullet body the stored velocities are kept, so a SetVelocity made beforehand
    // survives the switch to dynamic.
    if (state_->body && !kinematic) state_->velocity = state_->angularVelocity = Vec3(0);
    isKinematic_ = kinematic;
    if (!state_->world) return;
    if (!kinematic) {
        // Only reports: each unsupported collider logs an error, and the switch still goes ahead.
        for (Collider* c : state_->colliders) {
            if (!c->supportsDynamicBody()) {
                Log::Error("Rigidbody on '" + gameObject().name +
                           "': a concave mesh or terrain collider cannot move with a non-kinematic body");
            }
        }
    }
    state_->world->ReapplyKinematic(*this);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    ccd_ = mode;
    if (state_->world) state_->world->ApplyCcd(*this);
}

Vec3 Rigidbody::velocity() const {
    return state_->body ? FromBt(state_->body->getLinearVelocity()) : state_->velocity;
}

// Without a body the value is stored even when kinematic; with one, a kinematic body ignores the
// call.
void Rigidbody::SetVelocity(const Vec3& v) {
    RequireFinite(v, "SetVelocity");
    if (!state_->body) {
        state_->velocity = v;
        return;
    }
    if (isKinematic_) return;
    state_->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay put.
    state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return state_->body ? FromBt(state_->body->getAngularVelocity()) : state_->angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    RequireFinite(w, "SetAngularVelocity");
    if (!state_->body) {
        state_->angularVelocity = w;
        return;
    }
    if (isKinematic_) return;
    state_->body->setAngularVelocity(ToBt(w));
    state_->body->activate(true);
}

Vec3 Rigidbody::position() const {
    return state_->body ? FromBt(state_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    return state_->body ? FromBt(state_->body->getWorldTransform().getRotation()) : transform().rotation();
}

// With mass 2 and a force of 10 along x, Force adds 5 to the pending acceleration and Acceleration
// adds 10, while Impulse raises the velocity by 5 at once and VelocityChange by 10. Pending values
// add up over calls. Without a body the call is dropped, not stored for later.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    RequireFinite(force, "AddForce");
    if (!state_->body || isKinematic_) return;
    btRigidBody& rb = *state_->body;
    switch (mode) {
    case ForceMode::Force: state_->pendingAcceleration += force / mass_; break;
    case ForceMode::Acceleration: state_->pendingAcceleration += force; break;
    case ForceMode::Impulse: rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force / mass_)); break;
    case ForceMode::VelocityChange: rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force)); break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    RequireFinite(torque, "AddTorque");
    if (!state_->body || isKinematic_) return;
    btRigidBody& rb = *state_->body;
    // The inverse inertia tensor stands where 1/mass does in AddForce. It is a matrix, so the
    // result may point along another axis than the torque.
    const Vec3 scaled = FromBt(rb.getInvInertiaTensorWorld() * ToBt(torque));
    switch (mode) {
    case ForceMode::Force: state_->pendingAngularAcceleration += scaled; break;
    case ForceMode::Acceleration: state_->pendingAngularAcceleration += torque; break;
    case ForceMode::Impulse: rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(scaled)); break;
    case ForceMode::VelocityChange: rb.setAngularVelocity(rb.getAngularVelocity() + ToBt(torque)); break;
    }
    rb.activate(true);
}

void Rigidbody::MovePosition(const Vec3& p) {
    RequireFinite(p, "MovePosition");
    if (!state_->body) {
        transform().SetPosition(p);
        return;
    }
    // Just a request: position() still returns the old place right after this call, and a second
    // call replaces the first target.
    state_->hasMovePosition = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    // One sum checks all four components, since a NaN or infinity in any of them makes it
    // non-finite. A near-zero length could not be normalised.
    if (!std::isfinite(q.x + q.y + q.z + q.w) || glm::length(q) < 1e-6f) {
        throw std::invalid_argument("Rigidbody::MoveRotation: rotation must be a finite, non-zero quaternion");
    }
    if (!state_->body) {
        transform().SetRotation(glm::normalize(q));
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = glm::normalize(q);
}

// Reads Bullet's state, not sleepRequested, so a call to Sleep does not by itself make this true.
bool Rigidbody::IsSleeping() const {
    return state_->body && !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (state_->body && !isKinematic_) state_->sleepRequested = true;
}

void Rigidbody::WakeUp() {
    // Cleared even without a body, so a WakeUp after Sleep cancels the pending request.
    state_->sleepRequested = false;
    if (state_->body && !isKinematic_) state_->body->activate(true);
}

PhysicsWorld* Rigidbody::world() const { return state_->world ? &state_->world->owner : nullptr; }

void Rigidbody::OnEnable() {
    if (!state_->world) PhysicsWorld::Of(gameObject().scene()).impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (state_->world) state_->world->RemoveBody(*this);
}

}  // namespace engine
