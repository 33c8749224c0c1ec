#pragma once
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/HeightField.h"
#include "engine/render/Mesh.h"

namespace engine {

/// What a terrain mesh may leave out without changing what is seen: a software rasteriser pays
/// for every triangle, and most of a course's ground is flat or under the sea.
struct TerrainDetail {
    /// Cells whose four corners all lie below this local height are left out (ground under an
    /// opaque sea).
    float hiddenBelow = -std::numeric_limits<float>::infinity();
    /// Square blocks of up to this many cells a side (a power of two) that are flat, of one
    /// normal and one colour are drawn as one fan around their centre through every sample on
    /// their border, so that no neighbour's corner falls on an edge's middle; 1 keeps every cell.
    int mergedCells = 1;
};

/// Procedural meshes, centred on their local origin unless said otherwise; y is up. Sizes in metres;
/// segment counts are clamped to sensible minimums.
struct Meshes {
    /// Box of the given full size.
    static std::shared_ptr<Mesh> Box(Vec3 size);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);
    /// Upright cylinder with caps, `height` along y.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    /// Upright capsule: total height `height` (at least 2 × radius) along y.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 20);
    /// Flat disc in the xz plane facing up.
    static std::shared_ptr<Mesh> Disc(float radius, int segments = 32);
    /// Flat ring in the xz plane facing up, between the two radii.
    static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments = 48);
    /// Hexagonal tee pad: a prism of the given corner radius and height, its top face at y = 0.
    static std::shared_ptr<Mesh> HexPad(float radius, float height);
    /// Flat plane in the xz plane facing up, split into `subdivisions`² quads.
    static std::shared_ptr<Mesh> Plane(Vec2 size, int subdivisions = 1);
    /// Open tube along +z seen from inside, for tunnel effects; uv.y runs along the length.
    static std::shared_ptr<Mesh> Tunnel(float radius, float length, int segments = 32, int rings = 16);
    /// Height-field terrain with its corner at the local origin, coloured by the layer weights.
    static std::shared_ptr<Mesh> Terrain(const HeightField& field, const TerrainDetail& detail = {});
    /// The same terrain cut into square tiles of about `tileCells` cells a side (rounded up to
    /// whole merged blocks), all with the same local origin, leaving out tiles with nothing
    /// drawn: each tile can then be left out when out of view and gets only the decals and
    /// shadows that fall on it.
    static std::vector<std::shared_ptr<Mesh>> TerrainTiles(const HeightField& field, const TerrainDetail& detail,
                                                           int tileCells);
};

}  // namespace engine
