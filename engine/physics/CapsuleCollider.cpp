/*
 * Turns an axis, radius, height and centre into a Bullet capsule, converting the end-to-end height
 * into the cylinder length Bullet expects.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <stdexcept>

#include "engine/physics/internal/BulletWorld.h"

namespace engine {

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) throw std::invalid_argument("CapsuleCollider::SetDirection: axis must be 0, 1 or 2");
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius > 0) || !std::isfinite(radius)) throw std::invalid_argument("CapsuleCollider::SetRadius: radius must be positive");
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height >= 0) || !std::isfinite(height)) throw std::invalid_argument("CapsuleCollider::SetHeight: height must be ≥ 0");
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    const float along = s[direction_];
    // The cross-section must stay round, so the larger cross-axis scale wins: scale (1, 2, 3)
    // along y gives max(3, 1) = 3.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float r = std::max(radius_ * across, 1e-6f);
    // Bullet's height leaves out the caps: height 2 and radius 0.5 at scale 1 give 2 - 1 = 1. A
    // height below two radii clamps to 0, a sphere.
    const float cylinder = std::max(height_ * along - 2 * r, 0.0f);
    switch (direction_) {
    case 0: return std::make_unique<btCapsuleShapeX>(r, cylinder);
    case 2: return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    // Bullet's plain capsule lies along y.
    default: return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace engine
