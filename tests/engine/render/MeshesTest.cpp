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
    EXPECT_EQ(m->vertices()[0].color, Vec4(1, 0, 0, 1));
    EXPECT_EQ(m->vertices()[1].color, Vec4(0, 0.5f, 0.5f, 1));
    EXPECT_EQ(m->vertices()[2].color, Vec4(1, 0, 0, 1));
}

TEST(Meshes, BadDataIsRefused) {
    EXPECT_THROW(Mesh({Vertex{}}, {0, 0, 1}), std::invalid_argument);
    EXPECT_THROW(Mesh({Vertex{}, Vertex{}}, {0, 1}), std::invalid_argument);
    HeightField f = HeightField::Flat(3, Vec3(1));
    f.heights.pop_back();
    EXPECT_THROW(Meshes::Terrain(f), std::invalid_argument);
    EXPECT_THROW(HeightField::Flat(1, Vec3(1)), std::invalid_argument);
}
