/*
 * Forwards the ragdoll interface to the bone's Rigidbody, with the collider and joint as optional
 * extras. Awake has to run before the other methods, because they use the body without a null
 * check. Remove ends the component's use.
 */
#include "golfers/BoneBody.h"

#include <stdexcept>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void BoneBody::Awake() {
    if (!rigidbody) rigidbody = GetComponent<engine::Rigidbody>();
    if (!collider) collider = GetComponent<engine::Collider>();
    if (!joint) joint = GetComponent<engine::CharacterJoint>();
    // Only the body is mandatory: the collider and joint are tested before each use, the body is
    // not.
    if (!rigidbody) throw std::logic_error("BoneBody on '" + gameObject().name + "': no Rigidbody");
}

void BoneBody::SetKinematic(bool kinematic) {
    rigidbody->SetKinematic(kinematic);
}

bool BoneBody::IsKinematic() const {
    return rigidbody->isKinematic();
}

void BoneBody::SetDrag(float drag) {
    rigidbody->drag = drag;
}

void BoneBody::AddImpulse(const engine::Vec3& impulse) {
    rigidbody->AddForce(impulse, engine::ForceMode::Impulse);
}

void BoneBody::SetVelocity(const engine::Vec3& v) {
    rigidbody->SetVelocity(v);
}

engine::Vec3 BoneBody::velocity() const {
    return rigidbody->velocity();
}

// Clears the spin as well, which SetVelocity leaves as it is.
void BoneBody::ResetVelocities() {
    rigidbody->SetVelocity(engine::Vec3(0));
    rigidbody->SetAngularVelocity(engine::Vec3(0));
}

void BoneBody::SetContinuousCollision(bool on) {
    rigidbody->SetCollisionDetectionMode(on ? engine::CollisionDetectionMode::Continuous
                                            : engine::CollisionDetectionMode::Discrete);
}

void BoneBody::SetColliderEnabled(bool on) {
    if (collider) collider->SetEnabled(on);
}

void BoneBody::Remove() {
    if (joint) engine::Destroy(joint);
    if (collider) engine::Destroy(collider);
    engine::Destroy(rigidbody);
    engine::Destroy(this);
    // Cleared because destruction waits for the end of the frame: until then SetColliderEnabled
    // finds null and does nothing.
    joint = nullptr;
    collider = nullptr;
}

}  // namespace swingshot
