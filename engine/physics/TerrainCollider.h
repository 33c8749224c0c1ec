#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

namespace engine {

class Terrain;

/// Collides with the height field of a Terrain (by default the one on the same object). The
/// terrain's scale and rotation are ignored: a terrain is axis-aligned at its world position.
/// Always static.
class TerrainCollider final : public Collider {
public:
    /// The terrain used; null means the Terrain on this object.
    Terrain* terrain() const;
    void SetTerrain(Terrain* terrain);
    /// Re-reads the terrain's heights (call after changing them).
    void Refresh() { ShapeChanged(); }

    /// See Collider.
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    Vec3 shapeCenter() const override;
    bool usesScale() const override { return false; }
    bool supportsDynamicBody() const override { return false; }

private:
    Ref<Terrain> terrain_;
    mutable std::vector<float> heights_;  // metres, kept alive for the Bullet shape
    mutable float minHeight_ = 0, maxHeight_ = 0;
};

}  // namespace engine
