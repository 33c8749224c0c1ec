#pragma once
#include "engine/core/Math.h"

namespace engine {

/// The physics body behind one ragdoll bone, as the ragdoll blender and the character code use
/// it. The physics module implements it for its rigid bodies; a bone without a body simply holds
/// its last pose while ragdolled.
///
/// Kinematic: the body follows its bone object (the animation drives it). Not kinematic: the
/// simulation moves the body and the physics module writes its pose back to the bone object.
class RagdollBody {
public:
    virtual ~RagdollBody() = default;
    /// Kinematic (follows the bone) or simulated.
    virtual void SetKinematic(bool kinematic) = 0;
    virtual bool IsKinematic() const = 0;
    /// Linear drag, per second.
    virtual void SetDrag(float drag) = 0;
    /// Adds an impulse (mass × m/s) at the centre of mass.
    virtual void AddImpulse(const Vec3& impulse) = 0;
    /// Linear velocity in m/s.
    virtual void SetVelocity(const Vec3& velocity) = 0;
    virtual Vec3 velocity() const = 0;
    /// Clears linear and angular velocity.
    virtual void ResetVelocities() = 0;
    /// Continuous collision detection on or off.
    virtual void SetContinuousCollision(bool on) = 0;
    /// The bone's collider on or off.
    virtual void SetColliderEnabled(bool on) = 0;
    /// Destroys the bone's joint, collider and body (at the end of the frame); the body must not
    /// be used afterwards.
    virtual void Remove() = 0;
};

}  // namespace engine
