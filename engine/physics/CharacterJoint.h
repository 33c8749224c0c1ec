#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

namespace physics_internal {
struct JointState;
}

/// A limited ball-and-socket (cone-twist) joint for ragdolls: links the Rigidbody on this
/// object to `connectedBody` at `anchor`. The twist turns about `axis`; the swing cone is
/// measured from it, both relative to the pose the two bodies had when the joint was made.
/// Linked bodies do not collide with each other. Active while this component is enabled and
/// both bodies are in the same world.
class CharacterJoint final : public Component {
public:
    /// A joint with no connected body yet.
    CharacterJoint();
    ~CharacterJoint() override;

    /// The body this one hangs from (for example the parent bone). Without one (never set, or
    /// destroyed) the joint links nothing.
    Rigidbody* connectedBody() const { return connectedBody_.Get(); }
    void SetConnectedBody(Rigidbody* body);
    /// Joint position in this object's local space, metres.
    Vec3 anchor{0};
    /// Twist axis in this object's local space.
    Vec3 axis{1, 0, 0};
    /// Twist range, degrees, symmetric about the rest pose (low is the magnitude used when the
    /// two differ: Bullet's cone twist is symmetric).
    float twistLimit = 20.0f;
    /// Swing cone half-angles, degrees, about the two axes perpendicular to `axis`.
    float swing1Limit = 30.0f;
    float swing2Limit = 30.0f;

    /// Applies changed limits or anchor to a joint that is already active.
    void Refresh();
    /// Whether the joint currently links two bodies.
    bool isActive() const;

    /// Engine hooks: the joint is made when enabled (once both bodies are in one world) and
    /// removed when disabled.
    void OnEnable() override;
    void OnDisable() override;

    /// Bullet-side state (physics-internal).
    physics_internal::JointState& state() const { return *state_; }

private:
    Ref<Rigidbody> connectedBody_;
    std::unique_ptr<physics_internal::JointState> state_;
};

}  // namespace engine
