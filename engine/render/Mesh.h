#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One corner of a mesh triangle.
struct Vertex {
    /// Local position and unit normal.
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    /// Per-vertex colour, multiplied with the material colour (white when unused).
    Vec4 color{1};
    Vec2 uv{0};
};

/// Triangles in the mesh's local space, held in memory. The renderer uploads them on first use and
/// again whenever `version()` changes.
class Mesh {
public:
    Mesh() : id_(NextId()) {}
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    /// Three indices per triangle (a, b, c) with cross(b - a, c - a) pointing out of the front face.
    const std::vector<uint32_t>& indices() const { return indices_; }
    /// Replaces the triangles; every index must name a vertex (throws std::invalid_argument).
    void SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    /// Multiplies every vertex colour by `c`.
    void Tint(const Color& c);

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    /// Local bounds: smallest and largest corner.
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }

private:
    static uint64_t NextId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    uint64_t id_;
    uint64_t version_ = 1;
    Vec3 boundsMin_{0}, boundsMax_{0};
};

}  // namespace engine
