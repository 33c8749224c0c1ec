/*
 * Checks and stores triangle lists, keeps their bounds, and raises the version on each change so
 * that the renderer uploads the mesh again.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>
#include <string>

namespace engine {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices) : id_(NextId()) {
    SetData(std::move(vertices), std::move(indices));
}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    // Both checks come before the moves, so a throw from them leaves the old triangles, bounds and
    // version as they were.
    if (indices.size() % 3 != 0) {
        throw std::invalid_argument("Mesh: index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    }
    for (uint32_t i : indices) {
        if (i >= vertices.size()) {
            throw std::invalid_argument("Mesh: index " + std::to_string(i) + " past the " +
                                        std::to_string(vertices.size()) + " vertices");
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Seeded from a real vertex so the origin does not stretch the box; without vertices both
    // corners are zero.
    boundsMin_ = boundsMax_ = vertices_.empty() ? Vec3(0) : vertices_[0].position;
    for (const Vertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    ++version_;
}

void Mesh::Tint(const Color& c) {
    // Repeated tints multiply: 0.5 applied twice leaves 0.25.
    for (Vertex& v : vertices_) v.color *= c.ToVec4();
    ++version_;
}

}  // namespace engine
