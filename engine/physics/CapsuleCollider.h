#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along one local axis: total `height` metres end to end (caps included) and
/// `radius` metres, around `center`. A height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
public:
    /// Axis of the capsule: 0 = x, 1 = y (default), 2 = z.
    int direction() const { return direction_; }
    void SetDirection(int axis);
    /// Radius of the caps and the cylinder, metres before scale; must be positive.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Length end to end including the caps, metres before scale; ≥ 0.
    float height() const { return height_; }
    void SetHeight(float height);
    /// Centre in the object's local space, metres.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    /// See Collider.
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    Vec3 shapeCenter() const override { return center_; }

private:
    int direction_ = 1;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Vec3 center_{0};
};

}  // namespace engine
