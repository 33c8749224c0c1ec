/*
 * Enters a joint into its scene's physics world on enable and takes it out on disable or
 * destruction. A set state_->world means it is entered; a non-null constraint means it links two
 * bodies.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

using namespace physics_internal;

CharacterJoint::CharacterJoint() : state_(std::make_unique<JointState>()) {}

CharacterJoint::~CharacterJoint() {
    if (state_->world) state_->world->RemoveJoint(*this);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = Ref<Rigidbody>(body);
    Refresh();
}

void CharacterJoint::Refresh() {
    if (!state_->world) return;
    // Only the constraint goes, not the joint's place in the world, so RefreshJoints can make it
    // anew from the current settings.
    state_->world->RemoveJointConstraint(*this);
    state_->world->RefreshJoints();
}

bool CharacterJoint::isActive() const { return state_->constraint != nullptr; }

void CharacterJoint::OnEnable() {
    if (!state_->world) PhysicsWorld::Of(gameObject().scene()).impl().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (state_->world) state_->world->RemoveJoint(*this);
}

}  // namespace engine
