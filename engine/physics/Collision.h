#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact, in world space.
struct ContactPoint {
    /// Contact position, metres, world space.
    Vec3 point{0};
    /// Unit normal pointing from the other collider towards the receiving one.
    Vec3 normal{0, 1, 0};
    /// Distance between the surfaces at this point, metres; negative when they overlap.
    float separation = 0;
};

/// A contact that began during the last physics step, as seen by one of the two sides. Delivered
/// to OnCollisionEnter after the step; valid only during that call.
struct Collision {
    /// The other side's collider, its object and its rigid body (null for a static collider).
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    /// Contact points of this pair after the step, deepest first; never empty.
    std::vector<ContactPoint> contacts;
    /// Velocity of the other side minus velocity of this side at the first point, m/s.
    Vec3 relativeVelocity{0};

    /// Contact point `index` (0 is the deepest); throws std::out_of_range past the end.
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
    /// Number of contact points.
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
