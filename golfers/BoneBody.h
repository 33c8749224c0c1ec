#pragma once
#include "engine/anim/RagdollBody.h"
#include "engine/scene/Component.h"

namespace engine {
class CharacterJoint;
class Collider;
class Rigidbody;
}  // namespace engine

namespace swingshot {

/// The physics body of one ragdoll bone: the Rigidbody, collider and joint on the bone's object,
/// seen through the ragdoll interface the character code and the ragdoll blender use.
class BoneBody : public engine::Component, public engine::RagdollBody {
public:
    /// Found on the same object when the component wakes, unless set before.
    engine::Rigidbody* rigidbody = nullptr;
    engine::Collider* collider = nullptr;
    /// Null on the root bone of the ragdoll.
    engine::CharacterJoint* joint = nullptr;

    /// Finds the parts that were not set; throws std::logic_error without a Rigidbody.
    void Awake() override;

    void SetKinematic(bool kinematic) override;
    bool IsKinematic() const override;
    void SetDrag(float drag) override;
    void AddImpulse(const engine::Vec3& impulse) override;
    void SetVelocity(const engine::Vec3& velocity) override;
    engine::Vec3 velocity() const override;
    void ResetVelocities() override;
    void SetContinuousCollision(bool on) override;
    void SetColliderEnabled(bool on) override;
    /// Destroys the joint, the collider, the body and this component (end of frame).
    void Remove() override;
};

}  // namespace swingshot
