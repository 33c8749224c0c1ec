/*
 * Checks and stores a sphere's radius and centre, reports each change through ShapeChanged, and
 * builds the Bullet sphere for a given scale.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <stdexcept>

#include "engine/physics/internal/BulletWorld.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(radius > 0) || !std::isfinite(radius)) {
        throw std::invalid_argument("SphereCollider::SetRadius: radius must be positive, got " + std::to_string(radius));
    }
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vec3& scale) const {
    const Vec3 s = glm::abs(scale);
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the lower bound keeps a zero scale from producing
    // a zero radius.
    const float r = std::max(radius_ * std::max(s.x, std::max(s.y, s.z)), 1e-6f);
    return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
