#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// An oriented box of edge lengths `size` (metres, object-local axes) around `center`.
class BoxCollider final : public Collider {
public:
    /// Edge lengths in metres before scale; every component must be positive.
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);
    /// Centre of the box in the object's local space, metres.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    /// See Collider.
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    Vec3 shapeCenter() const override { return center_; }

private:
    Vec3 size_{1};
    Vec3 center_{0};
};

}  // namespace engine
