/*
 * Checks a terrain both as painted data and as a surface to collide with. The first tests look up
 * the strongest layer at world points and feed in malformed maps; the later ones cast rays down at
 * the collider and compare the hits with the height grid. The last test joins the two halves: a
 * ray finds the ground under a rolling ball, and the hit point selects the texture.
 */
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/physics/Physics.h"

using namespace physics_test;
using engine::Terrain;
using engine::TerrainLayer;

namespace {

/// A 4 × 2 weight map over a 40 m × 20 m terrain at (100, 0, 200): each texel covers 10 m × 10 m.
struct PaintedTerrain {
    testing_support::TestEngine t;
    GameObject& object = t.Create("terrain");
    // Built from the object above, which is built from the engine, so the order of these members
    // matters.
    Terrain& terrain = object.AddComponent<Terrain>();
    PaintedTerrain() {
        object.transform().SetPosition(Vec3(100, 0, 200));
        terrain.size = Vec3(40, 5, 20);
        // Per texel: weights of fairway, rough, sand.
        std::vector<float> w = {
            1, 0, 0,        0, 1, 0,        0, 0, 1,        0.5f, 0.5f, 0,   // y = 0
            0.3f, 0.3f, 0.4f, 0, 0.5f, 0.5f, 0.2f, 0.2f, 0.2f, 0, 0, 0,      // y = 1
        };
        // Weights run layer by layer within a texel, then along x, then along z. The point (115,
        // 7, 205) lies 15 m and 5 m from the origin, which is texel (1, 0), so its weights are the
        // second triple, 0, 1, 0.
        terrain.SetLayers({{"fairway.png"}, {"rough.png"}, {"sand.png"}}, 4, 2, std::move(w));
    }
};

TEST(Terrain, DominantTextureReadsTheTexelUnderThePoint) {
    PaintedTerrain p;
    struct Case {
        Vec3 point;
        const char* texture;
    };
    const Case cases[] = {
        {{101, 0, 201}, "fairway.png"},
        {{115, 7, 205}, "rough.png"},      // height does not matter
        {{129.99f, 0, 209.99f}, "sand.png"},
        {{135, 0, 205}, "fairway.png"},    // 0.5 / 0.5 tie: the lower layer
        {{105, 0, 215}, "sand.png"},
        {{115, 0, 215}, "rough.png"},      // 0.5 rough / 0.5 sand tie: rough
        {{125, 0, 215}, "fairway.png"},    // three-way tie
        {{135, 0, 215}, "fairway.png"},    // all zero
        {{140, 0, 220}, "fairway.png"},    // far corner reads the last texel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.z);
        EXPECT_EQ(p.terrain.GetDominantTexture(c.point), c.texture);
    }
}

TEST(Terrain, PointsOutsideTheTerrainHaveNoTexture) {
    PaintedTerrain p;
    // One point beyond each of the four sides. The far edges themselves, x = 140 and z = 220,
    // still count as inside.
    for (Vec3 point : {Vec3(99.9f, 0, 205), Vec3(105, 0, 199), Vec3(140.1f, 0, 205), Vec3(105, 0, 220.5f)}) {
        EXPECT_EQ(p.terrain.GetDominantLayerIndex(point), -1);
        EXPECT_EQ(p.terrain.GetDominantTexture(point), "");
    }
}

TEST(Terrain, BadDataIsRefused) {
    PaintedTerrain p;
    EXPECT_THROW(p.terrain.SetLayers({{"a"}}, 2, 2, {1, 1, 1}), std::invalid_argument);
    EXPECT_THROW(p.terrain.SetLayers({}, 1, 1, {}), std::invalid_argument);
    // The count fits 1 × 4, so it is the width of a single sample that is refused, not the number
    // of heights.
    EXPECT_THROW(p.terrain.SetHeights(1, 4, {0, 0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(p.terrain.SetHeights(2, 2, {0, 0, 0}), std::invalid_argument);
    EXPECT_THROW(p.terrain.SetHeights(2, 2, {0, 0, 0, 1.5f}), std::invalid_argument);
    EXPECT_THROW(p.terrain.GetWeight(4, 0, 0), std::out_of_range);
}

TEST(TerrainCollider, SurfaceMatchesTheHeightGrid) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    // A ramp along x: height x / 32 of 4 m, plus a bump at one sample.
    GameObject& ground = MakeTerrain(t.scene(), Vec3(-10, 1, -10), 33, [](int x, int z) {
        // The ramp climbs from 0 to 0.5, or 2 m of the 4 m range. At sample (16, 16) it would be
        // 0.25, so the bump's 0.75 cannot be mistaken for it.
        return (x == 16 && z == 16) ? 0.75f : static_cast<float>(x) / 32.0f * 0.5f;
    });
    auto& terrain = *ground.GetComponent<Terrain>();
    engine::RaycastHit hit;
    for (Vec3 p : {Vec3(-7.3f, 0, 4.1f), Vec3(3.9f, 0, -8.2f), Vec3(9.5f, 0, 9.5f)}) {
        ASSERT_TRUE(world.Raycast(Vec3(p.x, 20, p.z), Vec3(0, -1, 0), 40, ~0u, hit));
        EXPECT_EQ(hit.collider, ground.GetComponent<engine::TerrainCollider>());
        // SampleHeight is compared with a world y directly, so it has to include the terrain's own
        // height of 1.
        EXPECT_NEAR(hit.point.y, terrain.SampleHeight(p), 1e-3f);
    }
    ASSERT_TRUE(world.Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), 40, ~0u, hit));
    EXPECT_NEAR(hit.point.y, 1 + 0.75f * 4, 1e-3f);  // the bump sits at the terrain's centre
}

}  // namespace

namespace {

TEST(TerrainCollider, GroundRayFromARollingBallFindsTheSurfaceUnderIt) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    GameObject& ground = MakeTerrain(t.scene(), Vec3(-10, 0, -10));
    // West half fairway, east half sand.
    std::vector<float> w;
    for (int y = 0; y < 2; ++y) {
        // Each row becomes 1, 0, 0, 1, which puts the border between the two 10 m texels at x = 0,
        // 3 m ahead of the ball's start.
        for (int x = 0; x < 2; ++x) w.insert(w.end(), {x == 0 ? 1.0f : 0.0f, x == 0 ? 0.0f : 1.0f});
    }
    ground.GetComponent<Terrain>()->SetLayers({{"fairway.png"}, {"sand.png"}}, 2, 2, std::move(w));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(-3, 0.1f, 0));
    Body(ball).SetVelocity(Vec3(4, 0, 0));
    std::vector<std::string> surfaces;
    for (int i = 0; i < 40; ++i) {
        world.Step(kStep);
        engine::RaycastHit hit;
        // The ray starts at the ball's centre, so the check for a Terrain below also proves that
        // the ball's own collider was not what it hit.
        if (!world.Raycast(ball.transform().position(), Vec3(0, -1, 0), 5, engine::Layers::kDefaultRaycastLayers, hit)) continue;
        Terrain* terrain = hit.collider->GetComponent<Terrain>();
        ASSERT_NE(terrain, nullptr);
        const std::string tex = terrain->GetDominantTexture(hit.point);
        // Only changes are kept: many fairway steps give one entry, and a flicker back from sand
        // would add a third and fail the test.
        if (surfaces.empty() || surfaces.back() != tex) surfaces.push_back(tex);
    }
    EXPECT_EQ(surfaces, (std::vector<std::string>{"fairway.png", "sand.png"}));
}

}  // namespace
