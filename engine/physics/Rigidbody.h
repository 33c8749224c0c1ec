#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

namespace physics_internal {
struct BodyState;
}

/// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    /// Newtons, spread over the next physics step: Δv = F ÷ mass × step length.
    Force,
    /// m/s², spread over the next step regardless of mass: Δv = a × step length.
    Acceleration,
    /// N·s, at once: Δv = J ÷ mass.
    Impulse,
    /// m/s, at once regardless of mass: Δv = v.
    VelocityChange,
};

/// Discrete tests overlaps at the end of each step; Continuous also sweeps the body's motion
/// against static colliders so a fast ball does not pass through thin ground.
enum class CollisionDetectionMode { Discrete, Continuous };

/// A moving body. Its colliders are those on its object and its descendants that have no
/// nearer Rigidbody. The world writes the body's pose to the object's transform after every
/// step; moving the transform (or a parent) from code teleports the body at the next step.
///
/// Drag: before each step of length dt, velocity ← velocity ÷ (1 + drag × dt), and the same
/// for angular velocity with angularDrag. The rule is the same in every world.
/// Sleeping: a body sleeps only after its linear and angular speed stayed below
/// sleepThreshold for 2 s; any velocity change, force, move or teleport wakes it, as does
/// removing a collider of the world.
class Rigidbody final : public Component {
public:
    /// A dynamic body of mass 1; it joins the world when its object is active.
    Rigidbody();
    ~Rigidbody() override;

    /// Linear drag, 1/s (≥ 0); read every step. Default 0.
    float drag = 0.0f;
    /// Angular drag, 1/s (≥ 0); read every step. Default 0.05.
    float angularDrag = 0.05f;
    /// Whether the world's gravity acts on this body; read every step. Default true.
    bool useGravity = true;
    /// Angular speed limit, rad/s, applied after every step. Default 50: a ball of radius
    /// 0.1 m can still roll without slipping at 5 m/s.
    float maxAngularVelocity = 50.0f;
    /// Speed (m/s and rad/s) below which a body may fall asleep. Default 0.02.
    float sleepThreshold = 0.02f;

    /// Mass in kilograms; must be positive. Default 1.
    float mass() const { return mass_; }
    void SetMass(float mass);

    /// A kinematic body is moved only by code (transform, MovePosition); it pushes dynamic
    /// bodies and ignores forces.
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /// Linear velocity, m/s, world space. Setting it wakes the body; ignored while kinematic.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity, rad/s, world space.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);

    /// Pose of the body (equals the transform after each step).
    Vec3 position() const;
    Quat rotation() const;

    /// See ForceMode. No effect on a kinematic body (it has no dynamics) or on a body that is
    /// not in a world.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Torque in N·m (Force), rad/s² (Acceleration), N·m·s (Impulse) or rad/s (VelocityChange).
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// Moves a kinematic body to `position` during the next step, so it carries and pushes what
    /// it touches; a dynamic body is teleported there at the next step.
    void MovePosition(const Vec3& position);
    /// Turns a kinematic body to `rotation` during the next step (teleport for a dynamic body).
    void MoveRotation(const Quat& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /// The world this body is in, or null while disabled.
    PhysicsWorld* world() const;

    /// Engine hooks: the body joins its scene's world when enabled (taking over the colliders of
    /// its subtree) and leaves it when disabled, deactivated or destroyed.
    void OnEnable() override;
    void OnDisable() override;

    /// Bullet-side state (physics-internal).
    physics_internal::BodyState& state() const { return *state_; }

private:
    float mass_ = 1.0f;
    bool isKinematic_ = false;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
    std::unique_ptr<physics_internal::BodyState> state_;
};

}  // namespace engine
