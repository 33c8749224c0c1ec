/*
 * Turns edge lengths and a centre into a Bullet box shape. The setters store a value and call
 * ShapeChanged; the centre stays out of the shape and is reported through shapeCenter.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <stdexcept>

#include "engine/physics/internal/BulletWorld.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x + size.y + size.z)) {
        throw std::invalid_argument("BoxCollider::SetSize: every edge must be positive");
    }
    size_ = size;
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vec3& scale) const {
    // Bullet takes half extents: size 2 at scale -3 gives 2 * 3 * 0.5 = 3. The floor keeps a zero
    // scale from giving a box without thickness.
    const Vec3 half = glm::max(size_ * glm::abs(scale) * 0.5f, Vec3(1e-6f));
    auto box = std::make_unique<btBoxShape>(physics_internal::ToBt(half));
    // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
    box->setMargin(std::min(btScalar(0.04), std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return box;
}

}  // namespace engine
