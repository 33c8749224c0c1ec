#include <gtest/gtest.h>

#include "course/Map.h"
#include "course/MapManager.h"
#include "course/ShotSimulationFixture.h"

using namespace sim_test;

namespace {

TEST(ShotSimulation, FiftyStepsGiveFiftyOnePositionsStartingTwiceAtTheSpawn) {
    ShotSimulation s;
    const Vec3 spawn(-10, 3, 0);
    const auto positions = s.projector->SimShot(spawn, Vec3(0, 2, 4));
    ASSERT_EQ(positions.size(), 51u);
    EXPECT_EQ(positions[0], spawn);
    EXPECT_EQ(positions[1], spawn);
    EXPECT_NE(positions[2], spawn);
    EXPECT_GT(positions.back().z, spawn.z);
}

struct SwapCase {
    const char* name;
    float spawnX;
    const char* firstTemplate;  // what the simulation starts with: "default" or a surface
    int swaps;
    const char* swappedTo;  // template spawned by the swap, "" when none
};

TEST(ShotSimulation, TouchdownOnAnotherSurfaceSwapsTheBallForThatSurfacesBall) {
    const SwapCase cases[] = {
        {"first touchdown on fairway", -10, "default", 1, "fairway"},
        {"sand", 5, "default", 1, "sand"},
        {"no ball prepared for rough: the first one", 15, "default", 1, "fairway"},
        {"already a sand ball on sand", 5, "sand", 0, ""},
    };
    for (const SwapCase& c : cases) {
        ShotSimulation s;
        if (std::string(c.firstTemplate) == "sand") {
            s.projector->projectionBallTemplate = s.projector->projectionBallTemplates[1].ballTemplate;
        }
        s.spawned->clear();
        const auto positions = s.projector->SimShot(Vec3(c.spawnX, 1.0f, 0), Vec3(0, -1, 0));
        ASSERT_EQ(positions.size(), 51u) << c.name;
        EXPECT_EQ(s.projector->lastSwapCount(), c.swaps) << c.name;
        EXPECT_EQ((*s.spawned)[c.firstTemplate],
                  1 + (c.swaps && std::string(c.firstTemplate) == c.swappedTo ? 1 : 0))
            << c.name;
        if (c.swaps) EXPECT_EQ((*s.spawned)[c.swappedTo], 1) << c.name;
        // Position and velocity carry over: the ball keeps resting on the ground after the swap.
        EXPECT_NEAR(positions.back().y, 0.2f, 0.05f) << c.name;
        EXPECT_NEAR(positions.back().x, c.spawnX, 0.05f) << c.name;
    }
}

TEST(ShotSimulation, CourseCopyCollidesButIsNeverDrawn) {
    MapManager::lastIdx = -1;
    ShotSimulation s;
    engine::GameObject& courseObject = s.t.Create("Course");
    Map& map = courseObject.AddComponent<Map>();
    map.sourceTemplate = engine::ObjectTemplate("Ground", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = scene.CreateObject("CourseCopy");
        root.AddComponent<Map>();
        engine::GameObject& ground = scene.CreateObject("Ground", root.transform());
        ground.transform().SetLocalPosition(Vec3(-20, 5, -20));
        auto& terrain = ground.AddComponent<engine::Terrain>();
        terrain.size = Vec3(40, 2, 40);
        terrain.SetHeights(2, 2, std::vector<float>(4, 0.5f));
        terrain.SetLayers({{"fairway"}}, 1, 1, {1.0f});
        ground.AddComponent<engine::TerrainCollider>();
        return root;
    });
    s.projector->SetCurrLevel(map);
    ASSERT_NE(s.projector->predictLevel, nullptr);
    EXPECT_EQ(s.projector->root->position(), Vec3(0, -100, -100));
    EXPECT_FALSE(s.projector->predictLevel->GetComponentInChildren<engine::Terrain>()->drawTerrain);
    // The copy's ground, 6 m up in root space, catches a ball dropped onto it.
    const auto positions = s.projector->SimShot(Vec3(-10, 8, 0), Vec3(0));
    EXPECT_NEAR(positions.back().y, 6.2f, 0.05f);
}

TEST(ShotSimulation, SimulatedBallsAreGoneAfterTheFrame) {
    ShotSimulation s;
    s.projector->SimShot(Vec3(-10, 1, 0), Vec3(0, 0, 1));
    s.t.Frame();
    EXPECT_EQ(s.projector->predictionScene->Find("SimBall"), nullptr);
    EXPECT_EQ(s.projector->ball, nullptr);
}

}  // namespace
