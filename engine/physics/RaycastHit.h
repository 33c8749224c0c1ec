#pragma once
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// Whether a query reports trigger volumes.
enum class QueryTriggerInteraction {
    /// The world's queriesHitTriggers setting decides (true by default).
    UseGlobal,
    Ignore,
    Collide,
};

/// The nearest hit of a ray cast.
struct RaycastHit {
    /// Hit position, metres, world space.
    Vec3 point{0};
    /// Unit surface normal at the hit, facing the ray's origin side.
    Vec3 normal{0};
    /// Distance from the ray's origin to the hit, metres.
    float distance = 0;
    /// The collider hit; valid until the end of the frame.
    Collider* collider = nullptr;

    /// The hit collider's rigid body, or null.
    Rigidbody* rigidbody() const;
    /// The hit collider's transform.
    Transform* transform() const;
};

}  // namespace engine
