/*
 * Validates triangle meshes and builds Bullet shapes from them. A convex collider gets its own
 * hull with the scale baked into the points; a concave one wraps an unscaled triangle tree cached
 * on the mesh, so colliders sharing a mesh at different scales share one tree.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

using namespace physics_internal;

void CollisionMesh::Validate() const {
    if (triangles.empty()) throw std::invalid_argument("CollisionMesh: no triangles");
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("CollisionMesh: triangle index count " + std::to_string(triangles.size()) +
                                    " is not a multiple of 3");
    }
    for (uint32_t i : triangles) {
        // Valid indices end at size - 1: with 4 vertices, index 4 is rejected.
        if (i >= vertices.size()) {
            throw std::invalid_argument("CollisionMesh: index " + std::to_string(i) + " past " +
                                        std::to_string(vertices.size()) + " vertices");
        }
    }
    for (const Vec3& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            throw std::invalid_argument("CollisionMesh: non-finite vertex");
        }
    }
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    // Validation comes before the assignment, so a bad mesh throws and leaves the old one in
    // place. Null is accepted and clears the mesh.
    if (mesh) mesh->Validate();
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vec3& scale) const {
    // Not set yet: nothing to collide with until SetMesh.
    if (!mesh_) return std::make_unique<btEmptyShape>();
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which then runs once after the last point
        // instead of once per point.
        for (const Vec3& v : mesh_->vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    // Once built, the cache is not compared with the mesh again, which is why a mesh must not
    // change after use.
    if (!mesh_->cache) {
        auto cache = std::make_shared<MeshCache>();
        cache->indices.assign(mesh_->triangles.begin(), mesh_->triangles.end());
        for (const Vec3& v : mesh_->vertices) {
            cache->vertices.push_back(v.x);
            cache->vertices.push_back(v.y);
            cache->vertices.push_back(v.z);
        }
        // Bullet keeps these pointers instead of copying, so both vectors must be full before
        // data() is taken and must live as long as the tree. Strides are in bytes, one triangle or
        // one vertex apart.
        cache->arrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(cache->indices.size() / 3), cache->indices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh_->vertices.size()), cache->vertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        cache->bvh = std::make_unique<btBvhTriangleMeshShape>(cache->arrays.get(), true);
        mesh_->cache = std::move(cache);
    }
    // The wrapper does not own the tree; shapeResources hands out the mesh, whose cache keeps it
    // alive.
    return std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->cache->bvh.get(), ToBt(scale));
}

}  // namespace engine
