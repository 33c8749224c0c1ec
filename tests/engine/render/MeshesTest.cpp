/*
 * Checks the mesh builders on plain vertex and index data, with no window or renderer. Each shape
 * is compared with its expected bounds and its triangles with their own normals; terrain is built
 * from a small height field and checked for colours, for refused input and for what the simpler
 * version may leave out. That last check holds the simpler mesh against the full one at the height
 * samples, using a helper that finds the triangle under a point and its weights there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Meshes.h"

using namespace engine;

TEST(Meshes, EveryBuilderWindsItsFacesOutwardWithUnitNormalsAndTheRightSize) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        Vec3 boundsMin, boundsMax;
    };
    HeightField field = HeightField::Flat(5, Vec3(8, 2, 4));
    field.HeightAt(2, 2) = 1.0f;
    // The bounds fix placement as well as size: the box is centred, the capsule's height of 3
    // includes its caps, the hex pad has its top at y = 0 and the tunnel starts at z = 0.
    const Case cases[] = {
        {"box", [] { return Meshes::Box({2, 4, 6}); }, {-1, -2, -3}, {1, 2, 3}},
        {"sphere", [] { return Meshes::Sphere(0.5f); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", [] { return Meshes::Cylinder(1, 3); }, {-1, -1.5f, -1}, {1, 1.5f, 1}},
        {"capsule", [] { return Meshes::Capsule(0.5f, 3); }, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"disc", [] { return Meshes::Disc(2); }, {-2, 0, -2}, {2, 0, 2}},
        {"ring", [] { return Meshes::Ring(1, 2); }, {-2, 0, -2}, {2, 0, 2}},
        {"hex pad", [] { return Meshes::HexPad(1, 0.5f); }, {-1, -0.5f, -0.866f}, {1, 0, 0.866f}},
        {"plane", [] { return Meshes::Plane({10, 4}, 3); }, {-5, 0, -2}, {5, 0, 2}},
        {"tunnel", [] { return Meshes::Tunnel(2, 5); }, {-2, -2, 0}, {2, 2, 5}},
        {"terrain", [&field] { return Meshes::Terrain(field); }, {0, 0, 0}, {8, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        ASSERT_FALSE(m->indices().empty());
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin()[k], c.boundsMin[k], 2e-3f);
            EXPECT_NEAR(m->boundsMax()[k], c.boundsMax[k], 2e-3f);
        }
        const auto& v = m->vertices();
        const auto& idx = m->indices();
        int inward = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &d = v[idx[t + 2]];
            // With this order (0,0,0), (0,0,1), (1,0,0) gives +y, a face turned up. It is held
            // against the mesh's own normals, not against a centre point, so flat shapes such as
            // the disc fit the same test.
            const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(face) < 1e-9f) continue;  // degenerate slivers at poles
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        for (const Vertex& x : v) EXPECT_NEAR(glm::length(x.normal), 1.0f, 1e-3f);
    }
}

TEST(Meshes, TerrainColoursBlendTheLayersByWeight) {
    HeightField f = HeightField::Flat(2, Vec3(1, 1, 1));
    f.layerColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color::White()};
    f.WeightAt(0, 0) = Vec4(1, 0, 0, 0);
    f.WeightAt(1, 0) = Vec4(0, 2, 2, 0);  // weights need not add up to one
    f.WeightAt(0, 1) = Vec4(0, 0, 0, 0);  // no weight falls back to the first layer
    auto m = Meshes::Terrain(f);
    // Vertices run along x first, so index 1 is sample (1, 0) and index 2 is (0, 1). The weights
    // 0, 2, 2, 0 are divided by their sum of 4, giving 0.5 of green and blue.
    EXPECT_EQ(m->vertices()[0].color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(m->vertices()[1].color, Vec4(0, 0.5f, 0.5f, 1));
    EXPECT_EQ(m->vertices()[2].color, Vec4(1, 0, 0, 1));
}

TEST(Meshes, BadDataIsRefused) {
    // Index 1 is out of range for a single vertex; the next line has valid indices, but two of
    // them do not make a triangle.
    EXPECT_THROW(Mesh({Vertex{}}, {0, 0, 1}), std::invalid_argument);
    EXPECT_THROW(Mesh({Vertex{}, Vertex{}}, {0, 1}), std::invalid_argument);
    HeightField f = HeightField::Flat(3, Vec3(1));
    f.heights.pop_back();
    EXPECT_THROW(Meshes::Terrain(f), std::invalid_argument);
    EXPECT_THROW(HeightField::Flat(1, Vec3(1)), std::invalid_argument);
}

namespace {

/// The triangle of `m` under (x, z) seen from above and the barycentric weights there.
bool Under(const Mesh& m, float x, float z, size_t& tri, Vec3& w) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 &a = v[idx[t]].position, &b = v[idx[t + 1]].position, &c = v[idx[t + 2]].position;
        const float det = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
        if (std::abs(det) < 1e-9f) continue;
        const float u = ((x - a.x) * (c.z - a.z) - (c.x - a.x) * (z - a.z)) / det;
        const float s = ((b.x - a.x) * (z - a.z) - (x - a.x) * (b.z - a.z)) / det;
        if (u >= -1e-5f && s >= -1e-5f && u + s <= 1 + 1e-5f) {
            tri = t;
            w = Vec3(1 - u - s, u, s);
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(Meshes, ASimplerTerrainLeavesOutOnlyWhatCannotBeSeen) {
    // 16 × 16 cells of 1 m: flat fairway, a bump in one quarter, a pit under the waterline in
    // another and a strip of another colour across the flat part.
    HeightField f = HeightField::Flat(17, Vec3(16, 4, 16));
    f.layerColors = {Color(0, 1, 0), Color(1, 1, 0), Color::White(), Color::White()};
    for (int j = 0; j < 17; ++j) {
        for (int i = 0; i < 17; ++i) f.HeightAt(i, j) = 0.5f;
    }
    f.HeightAt(12, 12) = 0.8f;
    // Samples 11 to 16 by 0 to 5 at 0.1 × 4 = 0.4 m enclose 5 × 5 cells. Of the four blocks of 8 ×
    // 8 cells, only the one at the origin is left flat and in one colour.
    for (int j = 0; j <= 5; ++j) {
        for (int i = 11; i <= 16; ++i) f.HeightAt(i, j) = 0.1f;
    }
    for (int i = 0; i < 17; ++i) f.WeightAt(i, 9) = Vec4(0, 1, 0, 0);
    TerrainDetail detail;
    detail.hiddenBelow = 1.0f;  // the pit (0.4 m) is under it, the rest (2 m) above
    detail.mergedCells = 8;
    const auto full = Meshes::Terrain(f);
    const auto simple = Meshes::Terrain(f, detail);
    EXPECT_LT(simple->indices().size(), full->indices().size() * 3 / 4) << "the flat quarter is one fan";

    // Where something is drawn it is the full mesh's surface: heights and colours at every sample.
    float area = 0;
    const auto& v = simple->vertices();
    const auto& idx = simple->indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 &a = v[idx[t]].position, &b = v[idx[t + 1]].position, &c = v[idx[t + 2]].position;
        area += 0.5f * std::abs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z));
        EXPECT_FALSE(a.y < 1 && b.y < 1 && c.y < 1) << "a triangle wholly under the hidden height";
    }
    const int pitCells = 5 * 5;  // cells i 11..15, j 0..4 have all corners in the pit
    EXPECT_NEAR(area, 16.0f * 16.0f - static_cast<float>(pitCells), 1e-3f) << "no holes, no overlaps";
    for (int j = 0; j < 17; ++j) {
        for (int i = 0; i < 17; ++i) {
            // These samples touch pit cells only, so nothing is drawn there; those at i = 11 or j
            // = 5 still border visible cells.
            if (i >= 12 && j <= 4) continue;
            size_t t = 0;
            Vec3 w;
            ASSERT_TRUE(Under(*simple, static_cast<float>(i), static_cast<float>(j), t, w)) << i << "," << j;
            const Vertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
            const Vertex& ref = full->vertices()[static_cast<size_t>(j) * 17 + i];
            EXPECT_NEAR(w.x * a.position.y + w.y * b.position.y + w.z * c.position.y, ref.position.y, 1e-4f) << i << "," << j;
            const Vec4 colour = w.x * a.color + w.y * b.color + w.z * c.color;
            EXPECT_NEAR(glm::distance(colour, ref.color), 0.0f, 1e-4f) << i << "," << j;
        }
    }
    // Cut into tiles (5 cells round up to whole blocks of 8): the same triangles, shared out.
    const auto tiles = Meshes::TerrainTiles(f, detail, 5);
    EXPECT_EQ(tiles.size(), 4u);
    size_t tiled = 0;
    for (const auto& m : tiles) tiled += m->indices().size();
    EXPECT_EQ(tiled, idx.size());
    // Only the bump at 0.8 × 4 = 3.2 m rises above 3 m, and the cells round it lie in one block.
    detail.hiddenBelow = 3.0f;
    EXPECT_EQ(Meshes::TerrainTiles(f, detail, 8).size(), 1u) << "tiles with nothing to draw are left out";
    EXPECT_THROW(Meshes::TerrainTiles(f, detail, 0), std::invalid_argument);
    // No corner lies inside another triangle's edge: such a T-joint leaves pixel cracks.
    for (size_t t = 0; t < idx.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const Vec3 p = v[idx[t + e]].position, q = v[idx[t + (e + 1) % 3]].position;
            for (const Vertex& x : v) {
                const Vec3 d = q - p, r = x.position - p;
                // The position along the edge is 0 at p and 1 at q; the edge's own corners are
                // skipped and so are points beyond its ends. A corner halfway would give 0.5 and a
                // distance of 0 from the line.
                const float along = glm::dot(r, d) / glm::dot(d, d);
                if (along <= 1e-4f || along >= 1 - 1e-4f) continue;
                EXPECT_GT(glm::length(r - d * along), 1e-4f) << "a corner on an edge";
            }
        }
    }
}
