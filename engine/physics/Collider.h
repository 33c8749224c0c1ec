#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace physics_internal {
struct ColliderState;
struct WorldImpl;
}  // namespace physics_internal

/// Base of every collider. A collider takes part in its scene's physics world while it is
/// enabled and its object is active. It belongs to the nearest enabled Rigidbody on its object
/// or an ancestor (and then moves with it); without one it is static and follows its
/// transform. A trigger collider does not push anything; it reports enter and exit instead.
class Collider : public Component {
public:
    /// Colliders are made by AddComponent of a concrete shape.
    Collider();
    ~Collider() override;

    /// Trigger volumes report OnTriggerEnter/OnTriggerExit instead of colliding.
    bool isTrigger() const { return isTrigger_; }
    /// Turning a silent trigger solid also ends its silence.
    void SetTrigger(bool trigger);

    /// A silent trigger keeps its place in the world (Bullet pairs it with what it overlaps, in
    /// the same order, and ray casts meet it) but its overlaps are never computed or reported:
    /// for a volume kept only because the world's outcome depends on its presence. Throws
    /// std::logic_error for a collider that is not a trigger.
    bool isSilent() const { return isSilent_; }
    void SetSilent(bool silent);

    /// The surface material; null means the default (friction 0.6, no bounce). May be swapped
    /// at any time; the next physics step uses the new one (also for existing contacts).
    const std::shared_ptr<PhysicMaterial>& sharedMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<PhysicMaterial> material);
    /// The material in force: sharedMaterial() or the default.
    const PhysicMaterial& material() const;

    /// The rigid body this collider moves with, or null for a static collider. Valid while the
    /// collider is in a world.
    Rigidbody* attachedRigidbody() const;
    /// The world this collider is in, or null while disabled.
    PhysicsWorld* world() const;

    /// Unique, increasing per created collider; orders callbacks deterministically.
    uint64_t serial() const { return serial_; }

    /// Engine hooks: the collider joins its scene's world when enabled and leaves it (ending its
    /// contacts and overlaps) when disabled, deactivated or destroyed.
    void OnEnable() override;
    void OnDisable() override;

    /// Builds the Bullet shape for this collider at the given world scale (physics-internal).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const = 0;
    /// Data the shape from CreateShape refers to, kept alive with it (physics-internal).
    virtual std::shared_ptr<const void> shapeResources() const { return nullptr; }
    /// Offset of the shape's centre in the object's local space, metres (before scale).
    virtual Vec3 shapeCenter() const { return Vec3(0); }
    /// False for a shape that ignores the object's scale and rotation (terrain: axis-aligned).
    virtual bool usesScale() const { return true; }
    /// Whether the shape may belong to a moving, non-kinematic body.
    virtual bool supportsDynamicBody() const { return true; }

    /// Bullet-side state (physics-internal).
    physics_internal::ColliderState& state() const { return *state_; }

protected:
    /// Subclasses call this after a change of shape parameters; the world rebuilds the shape.
    void ShapeChanged();

private:
    /// Takes the collider out of its world, applies `change`, and puts it back when still live.
    void Rejoin(const std::function<void()>& change);

    bool isTrigger_ = false;
    bool isSilent_ = false;
    std::shared_ptr<PhysicMaterial> material_;
    uint64_t serial_;
    std::unique_ptr<physics_internal::ColliderState> state_;
};

}  // namespace engine
