/*
 * Generates triangle meshes for basic solids, flat shapes and terrain. Each shape adds corners
 * with normals to a Builder, joins them by index, and lets Finish settle the winding and hand the
 * arrays to Mesh, which checks the indices. Round shapes repeat their first column of corners at
 * the end, so the texture can run from 0 to 1 without wrapping. Terrain first adds every grid
 * sample, then collects triangles tile by tile, merging flat blocks, and copies the samples each
 * tile uses into a mesh of its own.
 */
#include "engine/render/Meshes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>

namespace engine {

namespace {

// Builders add corners with their intended normals; Finish orders every triangle so its winding
// agrees with them, which keeps all builders consistent with the renderer's front-face rule.
struct Builder {
    std::vector<Vertex> v;
    std::vector<uint32_t> i;

    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back(Vertex{p, n, Vec4(1), uv});
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Moves both arrays into the mesh, so the builder is spent afterwards.
    std::shared_ptr<Mesh> Finish() {
        for (size_t t = 0; t + 2 < i.size(); t += 3) {
            const Vec3& a = v[i[t]].position;
            const Vec3& b = v[i[t + 1]].position;
            const Vec3& c = v[i[t + 2]].position;
            const Vec3 n = v[i[t]].normal + v[i[t + 1]].normal + v[i[t + 2]].normal;
            // A negative dot product means the triangle faces away from its corners' summed
            // normals; swapping two corners turns it round. This is why the shapes can list
            // corners in either direction, but their normals must point to the visible side.
            if (glm::dot(glm::cross(b - a, c - a), n) < 0) std::swap(i[t + 1], i[t + 2]);
        }
        return std::make_shared<Mesh>(std::move(v), std::move(i));
    }
};

Vec3 Polar(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }

}  // namespace

std::shared_ptr<Mesh> Meshes::Box(Vec3 size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // u has to be perpendicular to n or the cross product below vanishes: the y faces take x,
        // the others take y. For size (2, 4, 6) and n = +x, h is (1, 2, 3), c is (1, 0, 0), du is
        // (0, 2, 0) and dw is (0, 0, 3), so the corners lie at (1, ±2, ±3). Each face has its own
        // four corners, which keeps the edges sharp.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 w = glm::cross(n, u);
        const Vec3 c = n * h;
        const Vec3 du = u * h, dw = w * h;
        const uint32_t a = b.Add(c - du - dw, n, {0, 0});
        const uint32_t bb = b.Add(c + du - dw, n, {1, 0});
        const uint32_t cc = b.Add(c + du + dw, n, {1, 1});
        const uint32_t d = b.Add(c - du + dw, n, {0, 1});
        b.Quad(a, bb, cc, d);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Meshes::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / rings;
        // Runs to segments inclusive: the last column lies where the first does but has u = 1.
        // Each ring therefore holds segments + 1 corners, the row stride used below.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / segments;
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.Add(n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = r * row + s, c = (r + 1) * row + s;
            // All corners of the first and last ring meet at a pole, so one triangle of each quad
            // there would have no area and is left out. With 3 segments and 2 rings, 6 triangles
            // remain.
            if (r != 0) b.Tri(a, a + 1, c);
            if (r != rings - 1) b.Tri(a + 1, c + 1, c);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Meshes::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / segments;
        const Vec3 n = Polar(a, 1, 0);
        b.Add(Polar(a, radius, -h), n, {static_cast<float>(s) / segments, 0});
        b.Add(Polar(a, radius, h), n, {static_cast<float>(s) / segments, 1});
    }
    // Side corners alternate bottom and top, so column s owns 2s and 2s + 1, and the quad goes
    // bottom, next bottom, next top, top.
    for (int s = 0; s < segments; ++s) b.Quad(2 * s, 2 * s + 2, 2 * s + 3, 2 * s + 1);
    // The caps get corners of their own because their normals point along the axis; sharing the
    // side's corners would shade the rim as if it were rounded.
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 n(0, side, 0);
        const uint32_t c = b.Add(Vec3(0, side * h, 0), n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / segments;
            b.Add(Polar(a, radius, side * h), n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // The rim corners follow the centre directly, from c + 1 to c + 1 + segments, so c + 2 + s
        // stays on this cap even for the last s.
        for (int s = 0; s < segments; ++s) b.Tri(c, c + 1 + s, c + 2 + s);
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Meshes::Capsule(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const int half = std::max(segments / 4, 2);
    // height includes both caps: height 2 with radius 0.5 gives a straight half-length of 0.5. A
    // height below the diameter is held at 0, which leaves a plain sphere.
    const float straight = std::max(height - 2 * radius, 0.0f) * 0.5f;
    Builder b;
    const int rings = 2 * half + 1;
    for (int r = 0; r <= rings; ++r) {
        // Rings 0..half cover the top cap, half+1..rings the bottom cap; the gap is the straight part.
        const bool top = r <= half;
        // Rings half and half + 1 both sit at phi = 90 degrees, one at +straight and one at
        // -straight, and the quads between them form the side wall. With 16 segments, half is 4:
        // rings 0 to 4 are the top cap, 5 to 9 the bottom.
        const float phi = top ? kPi * 0.5f * static_cast<float>(r) / half
                              : kPi * 0.5f + kPi * 0.5f * static_cast<float>(r - half - 1) / half;
        const float y = std::cos(phi) * radius + (top ? straight : -straight);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / segments;
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.Add(Vec3(n.x * radius, y, n.z * radius), n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = r * row + s, c = (r + 1) * row + s;
            if (r != 0) b.Tri(a, a + 1, c);
            if (r != rings - 1) b.Tri(a + 1, c + 1, c);
        }
    }
    return b.Finish();
}

// An inner radius of 0 puts all inner corners at the centre, so texture v runs from 0 there to 1
// at the rim, and u runs around the disc.
std::shared_ptr<Mesh> Meshes::Disc(float radius, int segments) { return Ring(0.0f, radius, segments); }

std::shared_ptr<Mesh> Meshes::Ring(float inner, float outer, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const Vec3 up(0, 1, 0);
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / segments;
        const float u = static_cast<float>(s) / segments;
        b.Add(Polar(a, inner, 0), up, {u, 0});
        b.Add(Polar(a, outer, 0), up, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        // With no hole, corners 2s and 2s + 2 coincide and this triangle would have no area; the
        // next one alone fills the segment.
        if (inner > 0) b.Tri(2 * s, 2 * s + 2, 2 * s + 1);
        b.Tri(2 * s + 1, 2 * s + 2, 2 * s + 3);
    }
    return b.Finish();
}

// The top face lies at y = 0 and the body hangs down to -height, so the object's origin is on the
// surface. radius reaches to the corners, the first of which is on the +x axis.
std::shared_ptr<Mesh> Meshes::HexPad(float radius, float height) {
    Builder b;
    const Vec3 up(0, 1, 0);
    const uint32_t centre = b.Add(Vec3(0), up, {0.5f, 0.5f});
    for (int s = 0; s <= 6; ++s) {
        const float a = kPi / 3 * static_cast<float>(s);
        b.Add(Polar(a, radius, 0), up, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < 6; ++s) b.Tri(centre, centre + 1 + s, centre + 2 + s);
    for (int s = 0; s < 6; ++s) {
        const float a0 = kPi / 3 * static_cast<float>(s), a1 = kPi / 3 * static_cast<float>(s + 1);
        // One normal per side, taken at the middle angle (30 degrees for the first), keeps the six
        // walls flat-shaded. It is also why each wall adds its own four corners.
        const Vec3 n = Polar((a0 + a1) * 0.5f, 1, 0);
        const uint32_t p = b.Add(Polar(a0, radius, 0), n, {0, 1});
        const uint32_t q = b.Add(Polar(a1, radius, 0), n, {1, 1});
        const uint32_t r = b.Add(Polar(a1, radius, -height), n, {1, 0});
        const uint32_t t = b.Add(Polar(a0, radius, -height), n, {0, 0});
        b.Quad(p, q, r, t);
    }
    const Vec3 down(0, -1, 0);
    const uint32_t bottom = b.Add(Vec3(0, -height, 0), down, {0.5f, 0.5f});
    for (int s = 0; s <= 6; ++s) b.Add(Polar(kPi / 3 * static_cast<float>(s), radius, -height), down, {0, 0});
    for (int s = 0; s < 6; ++s) b.Tri(bottom, bottom + 1 + s, bottom + 2 + s);
    return b.Finish();
}

std::shared_ptr<Mesh> Meshes::Plane(Vec2 size, int subdivisions) {
    subdivisions = std::max(subdivisions, 1);
    Builder b;
    // Samples outnumber cells by one per side: 4 subdivisions give 5 × 5 corners, and a width of
    // 10 places them at x = -5, -2.5, 0, 2.5 and 5.
    const int n = subdivisions + 1;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const Vec2 f(static_cast<float>(i) / subdivisions, static_cast<float>(j) / subdivisions);
            b.Add(Vec3((f.x - 0.5f) * size.x, 0, (f.y - 0.5f) * size.y), Vec3(0, 1, 0), f);
        }
    }
    for (int j = 0; j < subdivisions; ++j) {
        for (int i = 0; i < subdivisions; ++i) {
            const uint32_t a = j * n + i;
            b.Quad(a, a + 1, a + n + 1, a + n);
        }
    }
    return b.Finish();
}

std::shared_ptr<Mesh> Meshes::Tunnel(float radius, float length, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float z = length * static_cast<float>(r) / rings;
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / segments;
            // Inward normals make Finish wind the wall to be seen from inside. The tube runs from
            // z = 0 to length and has open ends.
            const Vec3 n(-std::cos(a), -std::sin(a), 0);  // faces the axis
            b.Add(Vec3(std::cos(a) * radius, std::sin(a) * radius, z), n,
                  {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = r * row + s;
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
    }
    return b.Finish();
}

namespace {

/// A terrain's samples and the cells drawn from them, block by block.
class TerrainCells {
public:
    // Keeps references only, so the field and the detail must outlive this object; the callers
    // below build and use it within one expression.
    TerrainCells(const HeightField& f, const TerrainDetail& d) : f_(f), d_(d), n_(f.resolution) {}

    /// The meshes of square tiles of about `tileCells` cells a side (whole blocks; 0: one tile),
    /// row by row, leaving out tiles with nothing to draw.
    std::vector<std::shared_ptr<Mesh>> Build(int tileCells) {
        // Must come first: At() relies on the samples filling the builder from index 0 in row
        // order, and Flat() reads their finished normals and colours.
        AddSamples();
        // Rounded down to a power of two so that AddBlock can halve it evenly down to 1: 10
        // becomes 8, and 0 or less becomes 1.
        const int block = static_cast<int>(std::bit_floor(static_cast<unsigned>(std::max(d_.mergedCells, 1))));
        // Rounds a tile up to whole blocks, so no block straddles two tiles: 20 cells with blocks
        // of 8 become 24. Given 0, the step exceeds the grid and the loops run once. On 33 samples
        // (32 cells), tiles of 24 leave a second, 8-cell tile per side.
        const int tile = tileCells > 0 ? (tileCells + block - 1) / block * block : n_ + block;
        std::vector<std::shared_ptr<Mesh>> out;
        for (int tj = 0; tj + 1 < n_; tj += tile) {
            for (int ti = 0; ti + 1 < n_; ti += tile) {
                for (int j = tj; j < tj + tile && j + 1 < n_; j += block) {
                    for (int i = ti; i < ti + tile && i + 1 < n_; i += block) AddBlock(i, j, block);
                }
                // Compact also empties the index list, so the next tile starts afresh while the
                // samples stay for all tiles.
                if (!b_.i.empty()) out.push_back(Compact());
            }
        }
        return out;
    }

private:
    // Clamping lets AddSamples ask for neighbours one step outside the grid; at a border the edge
    // sample itself stands in for the missing one.
    float H(int i, int j) const {
        i = std::clamp(i, 0, n_ - 1);
        j = std::clamp(j, 0, n_ - 1);
        return f_.heights[static_cast<size_t>(j) * n_ + i] * f_.size.y;
    }
    uint32_t At(int i, int j) const { return static_cast<uint32_t>(j * n_ + i); }

    void AddSamples() {
        const float dx = f_.size.x / static_cast<float>(n_ - 1);
        const float dz = f_.size.z / static_cast<float>(n_ - 1);
        for (int j = 0; j < n_; ++j) {
            for (int i = 0; i < n_; ++i) {
                // The slope comes from the neighbours on either side: heights 1 and 2 with dx = 1
                // give x = (1 - 2) / 2 = -0.5, so the normal leans towards the lower side.
                const Vec3 normal = SafeNormalize(
                    Vec3((H(i - 1, j) - H(i + 1, j)) / (2 * dx), 1.0f, (H(i, j - 1) - H(i, j + 1)) / (2 * dz)));
                const uint32_t idx = b_.Add(Vec3(i * dx, H(i, j), j * dz), normal,
                                            {static_cast<float>(i) / (n_ - 1), static_cast<float>(j) / (n_ - 1)});
                const Vec4 w = f_.weights[static_cast<size_t>(j) * n_ + i];
                const float sum = w.x + w.y + w.z + w.w;
                Vec4 c(0);
                for (int l = 0; l < 4; ++l) {
                    // Weights are scaled to add up to 1: (1, 3, 0, 0) mixes a quarter of layer 0
                    // with three quarters of layer 1. A sum of 0 falls back to layer 0, avoiding a
                    // division by zero.
                    c += f_.layerColors[l].ToVec4() * (sum > 0 ? w[l] / sum : (l == 0 ? 1.0f : 0.0f));
                }
                b_.v[idx].color = Vec4(Vec3(c), 1.0f);
            }
        }
    }

    /// The block of `size` cells at (i, j), clipped to the grid: left out when hidden, one fan
    /// when flat, else its four quarters.
    void AddBlock(int i, int j, int size) {
        // Quarters of a clipped block can start on or past the last sample, where no cell begins;
        // they end here.
        if (i + 1 >= n_ || j + 1 >= n_) return;
        const int last = n_ - 1;
        const bool whole = i + size <= last && j + size <= last;
        if (Hidden(i, j, std::min(size, last - i), std::min(size, last - j))) return;
        if (size == 1) {
            b_.Quad(At(i, j), At(i + 1, j), At(i + 1, j + 1), At(i, j + 1));
        } else if (whole && size >= 4 && Flat(i, j, size)) {
            AddFan(i, j, size);
        } else {
            const int half = size / 2;
            AddBlock(i, j, half);
            AddBlock(i + half, j, half);
            AddBlock(i, j + half, half);
            AddBlock(i + half, j + half, half);
        }
    }

    bool Hidden(int i, int j, int sx, int sz) const {
        // Includes the samples on the far edges, so a cell with even one corner at or above the
        // limit is still drawn.
        for (int y = j; y <= j + sz; ++y) {
            for (int x = i; x <= i + sx; ++x) {
                if (!(H(x, y) < d_.hiddenBelow)) return false;
            }
        }
        return true;
    }

    /// Every sample on the plane of the block's corners, with the first corner's normal and colour:
    /// then the fan interpolates the same values as the cells would.
    bool Flat(int i, int j, int size) const {
        constexpr float kSame = 1e-5f;
        const Vertex& o = b_.v[At(i, j)];
        const float h0 = H(i, j);
        // Three corners define the plane, and the loop tests the fourth with the rest. An even
        // slope therefore counts as flat too. The height tolerance grows with the field: 0.0004
        // for a height range of 4, and never under 0.0001.
        const float slopeX = (H(i + size, j) - h0) / static_cast<float>(size);
        const float slopeZ = (H(i, j + size) - h0) / static_cast<float>(size);
        const float tolerance = 1e-4f * std::max(f_.size.y, 1.0f);
        for (int y = j; y <= j + size; ++y) {
            for (int x = i; x <= i + size; ++x) {
                const Vertex& s = b_.v[At(x, y)];
                const float plane = h0 + slopeX * static_cast<float>(x - i) + slopeZ * static_cast<float>(y - j);
                if (std::abs(s.position.y - plane) > tolerance) return false;
                // Compared with the first corner rather than the previous sample, so small steps
                // cannot add up across the block.
                const Vec3 dn = glm::abs(s.normal - o.normal);
                const Vec4 dc = glm::abs(s.color - o.color);
                if (std::max({dn.x, dn.y, dn.z, dc.x, dc.y, dc.z, dc.w}) > kSame) return false;
            }
        }
        return true;
    }

    // Uses every sample on the block's border, not just its corners, so a neighbour split into
    // smaller cells shares the same edge points and no cracks open between them. The size must be
    // even for the centre to fall on a sample.
    void AddFan(int i, int j, int size) {
        const uint32_t centre = At(i + size / 2, j + size / 2);
        std::vector<uint32_t> ring;
        ring.reserve(static_cast<size_t>(4 * size + 1));
        // The four loops walk once around the border, each leaving its end corner to the next.
        // Size 4 gives 16 samples, and repeating the first closes the circle for 16 triangles.
        for (int k = 0; k < size; ++k) ring.push_back(At(i + k, j));
        for (int k = 0; k < size; ++k) ring.push_back(At(i + size, j + k));
        for (int k = size; k > 0; --k) ring.push_back(At(i + k, j + size));
        for (int k = size; k > 0; --k) ring.push_back(At(i, j + k));
        ring.push_back(ring.front());
        for (size_t k = 0; k + 1 < ring.size(); ++k) b_.Tri(centre, ring[k], ring[k + 1]);
    }

    /// The triangles added so far as a mesh of only the samples they use, in the grid's order.
    std::shared_ptr<Mesh> Compact() {
        // UINT32_MAX marks a sample as unused. Used ones are first set to 0, then numbered in grid
        // order, so samples 3, 7 and 9 become 0, 1 and 2. Samples on a tile's border are copied
        // into both tiles with the same normal and colour, so shading matches across the join.
        std::vector<uint32_t> remap(b_.v.size(), UINT32_MAX);
        for (uint32_t idx : b_.i) remap[idx] = 0;
        Builder tile;
        for (size_t k = 0; k < remap.size(); ++k) {
            if (remap[k] == UINT32_MAX) continue;
            remap[k] = static_cast<uint32_t>(tile.v.size());
            tile.v.push_back(b_.v[k]);
        }
        tile.i = std::move(b_.i);
        // A moved-from vector has no guaranteed content; clearing makes it surely empty for the
        // next tile.
        b_.i.clear();
        for (uint32_t& idx : tile.i) idx = remap[idx];
        return tile.Finish();
    }

    const HeightField& f_;
    const TerrainDetail& d_;
    const int n_;
    Builder b_;
};

}  // namespace

std::shared_ptr<Mesh> Meshes::Terrain(const HeightField& f, const TerrainDetail& detail) {
    // Must precede TerrainCells, which indexes the arrays unchecked and divides by resolution - 1.
    f.Validate();
    auto tiles = TerrainCells(f, detail).Build(0);
    // When every cell is hidden the caller gets an empty mesh, not a null pointer.
    return tiles.empty() ? std::make_shared<Mesh>() : tiles.front();
}

std::vector<std::shared_ptr<Mesh>> Meshes::TerrainTiles(const HeightField& f, const TerrainDetail& detail,
                                                        int tileCells) {
    f.Validate();
    // Build would read 0 as a request for a single tile, so it is refused here. The returned list
    // may be empty if everything is hidden.
    if (tileCells < 1) throw std::invalid_argument("Meshes::TerrainTiles: tiles need at least one cell a side");
    return TerrainCells(f, detail).Build(tileCells);
}

}  // namespace engine
