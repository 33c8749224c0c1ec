#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

namespace physics_internal {
struct MeshCache;
}

/// Triangle mesh for collision, object-local metres. Immutable once given to a collider;
/// share one mesh between many colliders (the acceleration structure is built once per mesh).
struct CollisionMesh {
    std::vector<Vec3> vertices;
    /// Three vertex indices per triangle.
    std::vector<uint32_t> triangles;

    /// Checks the mesh; throws std::invalid_argument naming the fault (no triangles, an index
    /// count that is not a multiple of 3, an index past the vertices, a non-finite vertex).
    void Validate() const;

    /// Built on first use by MeshCollider (physics-internal).
    mutable std::shared_ptr<physics_internal::MeshCache> cache;
};

/// A collider shaped like a triangle mesh. A concave mesh may only be static or on a kinematic
/// body; set `convex` to use its convex hull on a moving body. Collides with nothing until a
/// mesh is set.
class MeshCollider final : public Collider {
public:
    /// The mesh in use, or null before SetMesh.
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    /// Sets the mesh (validated; throws std::invalid_argument on a bad mesh).
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    /// Whether the convex hull of the mesh is used instead of its triangles.
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

    /// See Collider.
    std::unique_ptr<btCollisionShape> CreateShape(const Vec3& scale) const override;
    bool supportsDynamicBody() const override { return convex_; }
    std::shared_ptr<const void> shapeResources() const override { return mesh_; }

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace engine
