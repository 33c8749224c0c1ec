#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere of `radius` metres around `center` (object-local). Scaled by the largest axis of
/// the object's world scale.
class SphereCollider final : public Collider {
public:
    /// Radius in metres before scale; must be positive.
    float radius() const { return radius_; }
    void SetRadius(float radius);
    /// Centre of the sphere in the object's local space, metres.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    /// See Collider.
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    Vec3 shapeCenter() const override { return center_; }

private:
    float radius_ = 0.5f;
    Vec3 center_{0};
};

}  // namespace engine
