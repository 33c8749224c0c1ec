/*
 * Turns a Terrain's normalised heights into a Bullet height field and reports where its centre
 * lies. CreateShape fills heights_ and the height range, which shapeCenter later reads, so the
 * centre fits the shape only once CreateShape has run.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

Terrain* TerrainCollider::terrain() const {
    if (Terrain* t = terrain_.Get()) return t;
    return GetComponent<Terrain>();
}

void TerrainCollider::SetTerrain(Terrain* terrain) {
    terrain_ = Ref<Terrain>(terrain);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(const Vec3&) const {
    const Terrain* t = terrain();
    if (!t) Log::Error("TerrainCollider on '" + gameObject().name + "' has no Terrain; it collides with nothing");
    // A terrain without heights gets the same empty shape as a missing one, but no error is
    // logged.
    if (!t || t->heights().empty()) {
        heights_.clear();
        minHeight_ = maxHeight_ = 0;
        return std::make_unique<btEmptyShape>();
    }
    heights_.resize(t->heights().size());
    std::transform(t->heights().begin(), t->heights().end(), heights_.begin(), [&](float h) { return h * t->size.y; });
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    minHeight_ = *lo;
    maxHeight_ = *hi;
    // Bullet keeps the pointer to the samples instead of copying them, so heights_ must not be
    // reallocated or freed while the shape is in use.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(t->heightResolutionX(), t->heightResolutionZ(),
                                                             heights_.data(), minHeight_, maxHeight_, 1, false);
    // Samples are one unit apart by default: 5 samples over 100 m need a scale of 25. Heights are
    // already in metres, hence 1 for y.
    shape->setLocalScaling(btVector3(t->size.x / static_cast<float>(t->heightResolutionX() - 1), 1.0f,
                                     t->size.z / static_cast<float>(t->heightResolutionZ() - 1)));
    return shape;
}

Vec3 TerrainCollider::shapeCenter() const {
    // Bullet centres the height field on its grid and on its height range.
    const Terrain* t = terrain();
    if (!t) return Vec3(0);
    // The terrain may sit on another object, so its offset from this one is included. Heights from
    // 2 to 6 m put the centre 4 m up.
    return t->position() - transform().position() +
           Vec3(t->size.x * 0.5f, (minHeight_ + maxHeight_) * 0.5f, t->size.z * 0.5f);
}

}  // namespace engine
