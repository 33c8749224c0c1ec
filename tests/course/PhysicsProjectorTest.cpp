/*
 * Fires simulated golf shots through the projector and checks the recorded path, the surface
 * physics the ball picks up and what stays behind in the prediction scene. Each test builds its
 * own ShotSimulation, whose constructor already runs the frames that load that scene, so SimShot
 * can be called straight away. The course tests first pass a Map with a template to SetCurrLevel;
 * after that, shots go in and come out in the space of the projector's root, which lies far from
 * the origin. One ball is kept from shot to shot, so several tests fire repeatedly to catch
 * leftovers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "course/Map.h"
#include "course/MapManager.h"
#include "course/MovingObject.h"
#include "engine/physics/BoxCollider.h"
#include "course/ShotSimulationFixture.h"

using namespace sim_test;

namespace {

// The list is one longer than the number of steps because it opens with the spawn point. The
// second entry still equals the spawn, so movement first shows at index 2.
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

// One row of the touchdown table. The swap count is 0 when the ball already carries the surface it
// lands on.
struct SwapCase {
    const char* name;
    float spawnX;
    const char* startSurface;  // the surface the ball's template starts it on, "" for none
    int swaps;
    const char* endSurface;  // the ball's surface after the shot
};

// The ball has a radius of 0.2 and drops straight down from y = 1 onto ground at y = 0, so spawnX
// alone picks the surface: the fixture paints -10 as fairway, 5 as sand and 15 as rough.
TEST(ShotSimulation, TouchdownOnAnotherSurfaceGivesTheBallThatSurfacesPhysics) {
    const SwapCase cases[] = {
        {"first touchdown on fairway", -10, "", 1, "fairway"},
        {"sand", 5, "", 1, "sand"},
        {"rough", 15, "", 1, "rough"},
        {"already on sand when it lands on sand", 5, "sand", 0, "sand"},
    };
    for (const SwapCase& c : cases) {
        ShotSimulation s;
        // Rows without a start surface keep the fixture's default template, which starts the ball
        // on none. The lookup stays inside the check because operator[] would add a null entry to
        // the map for an unknown name.
        if (*c.startSurface) {
            s.projector->projectionBallTemplate = s.Ball(c.startSurface, s.surfaces[c.startSurface]);
        }
        const auto positions = s.projector->SimShot(Vec3(c.spawnX, 1.0f, 0), Vec3(0, -1, 0));
        ASSERT_EQ(positions.size(), 51u) << c.name;
        EXPECT_EQ(s.projector->lastSwapCount(), c.swaps) << c.name;
        // The projector's own ball pointer is null between shots, so the finished ball is looked
        // up in the prediction scene.
        const engine::GameObject* ball = s.KeptBall();
        ASSERT_NE(ball, nullptr) << c.name;
        // This compares pointers: the ball must hold the fixture's own surface object, not an
        // equal copy.
        EXPECT_EQ(ball->GetComponent<GolfBallPhysics>()->currTexturePhysics, s.surfaces[c.endSurface])
            << c.name;
        // The swap has to reach the rigid body too. Landing on sand, for example, takes the drag
        // from the default template's 0 to 3.
        EXPECT_EQ(ball->GetComponent<engine::Rigidbody>()->drag, s.surfaces[c.endSurface]->drag) << c.name;
        // The ball keeps resting where it landed.
        EXPECT_NEAR(positions.back().y, 0.2f, 0.05f) << c.name;
        EXPECT_NEAR(positions.back().x, c.spawnX, 0.05f) << c.name;
    }
}

// The same shot is fired twice with a different one in between. Surface, drag, spin or velocity
// left over from an earlier shot would bend the second path.
TEST(ShotSimulation, OneBallServesEveryShotAndEachStartsFromTheTemplate) {
    ShotSimulation s;
    const Vec3 from(-3, 1.5f, 0), velocity(4, 1, 0);  // lands on fairway, rolls onto sand
    const auto first = s.projector->SimShot(from, velocity);
    // At least one swap is required here, or the shot would leave no changed surface for the next
    // one to reset.
    ASSERT_GE(s.projector->lastSwapCount(), 1);
    // A shot that never lands between them, from elsewhere and turning differently.
    s.projector->SimShot(Vec3(3, 30, 5), Vec3(-1, 9, 2));
    EXPECT_EQ(s.projector->lastSwapCount(), 0);
    // Null is what the default template starts the ball with, so the surface from the first shot
    // has been cleared.
    EXPECT_EQ(s.KeptBall()->GetComponent<GolfBallPhysics>()->currTexturePhysics, nullptr);
    s.t.Frame();
    const auto again = s.projector->SimShot(from, velocity);
    // The comparison is exact, position by position, with no tolerance.
    EXPECT_EQ(again, first);
    // The template's build function counts its runs. One run for three shots means the ball was
    // reset, not rebuilt.
    EXPECT_EQ((*s.spawned)["default"], 1);
}

/// A course copy's root with a flat 40 m fairway 5.5 m up in root space.
engine::GameObject& FlatCourseCopy(engine::Scene& scene) {
    engine::GameObject& root = scene.CreateObject("CourseCopy");
    root.AddComponent<Map>();
    engine::GameObject& ground = scene.CreateObject("Ground", root.transform());
    // The surface lies at y = 6 in root space: 5 from this position plus 0.5 of the terrain's 2 m
    // height. A ball of radius 0.2 therefore rests at 6.2. In x and z the ground runs from -20 to
    // 20.
    ground.transform().SetLocalPosition(Vec3(-20, 5, -20));
    auto& terrain = ground.AddComponent<engine::Terrain>();
    terrain.size = Vec3(40, 2, 40);
    terrain.SetHeights(2, 2, std::vector<float>(4, 0.5f));
    terrain.SetLayers({{"fairway"}}, 1, 1, {1.0f});
    ground.AddComponent<engine::TerrainCollider>();
    return root;
}

TEST(ShotSimulation, CourseCopyCollidesButIsNeverDrawn) {
    // This static outlives a test, so it is set back before the fixture is built.
    MapManager::lastIdx = -1;
    ShotSimulation s;
    engine::GameObject& courseObject = s.t.Create("Course");
    Map& map = courseObject.AddComponent<Map>();
    // The template only stores how to build the course. The function builds into whichever scene
    // it is given, which lets the projector make its copy in the prediction scene.
    map.sourceTemplate = engine::ObjectTemplate("Ground", [](engine::Scene& scene) -> engine::GameObject& {
        return FlatCourseCopy(scene);
    });
    s.projector->SetCurrLevel(map);
    ASSERT_NE(s.projector->predictLevel, nullptr);
    EXPECT_EQ(s.projector->root->position(), Vec3(0, -100, -100));
    EXPECT_FALSE(s.projector->predictLevel->GetComponentInChildren<engine::Terrain>()->drawTerrain);
    // The copy's ground, 6 m up in root space, catches a ball dropped onto it.
    const auto positions = s.projector->SimShot(Vec3(-10, 8, 0), Vec3(0));
    EXPECT_NEAR(positions.back().y, 6.2f, 0.05f);
}

// Three shots are fired so that a body or collider left behind by each one would add up in the
// counts.
TEST(ShotSimulation, TheBallIsOutOfTheWorldBetweenShots) {
    ShotSimulation s;
    // Taken before the first shot, so it covers the scene's ground but no ball.
    const int colliders = s.projector->predictionPhysics->colliderCount();
    for (int i = 0; i < 3; ++i) s.projector->SimShot(Vec3(-10, 1, 0), Vec3(0, 0, 1));
    s.t.Frame();
    EXPECT_EQ(s.projector->ball, nullptr);
    // Switching the kept ball off must also take its body and collider out of the physics world,
    // or the next simulation would meet them.
    EXPECT_EQ(s.projector->predictionPhysics->bodyCount(), 0);
    EXPECT_EQ(s.projector->predictionPhysics->colliderCount(), colliders);
    ASSERT_NE(s.KeptBall(), nullptr);
    EXPECT_FALSE(s.KeptBall()->activeSelf());
    EXPECT_EQ((*s.spawned)["default"], 1);
}

// The copy's moving obstacle moves between simulations; each simulation meets it where it is then.
TEST(ShotSimulation, TheCopysMovingObstacleIsMetWhereItIsAtTheShot) {
    MapManager::lastIdx = -1;
    ShotSimulation s;
    engine::GameObject& courseObject = s.t.Create("Course");
    Map& map = courseObject.AddComponent<Map>();
    map.sourceTemplate = engine::ObjectTemplate("Obstacle", [](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& root = FlatCourseCopy(scene);
        engine::GameObject& wall = scene.CreateObject("Wall", root.transform());
        // The box is 2 x 2 x 1 m, so it stands on the ground from y = 6 to 8 and fills z = 2.5 to
        // 3.5. A ball of radius 0.2 rolling along z touches it with its centre at about z = 2.3.
        wall.transform().SetLocalPosition(Vec3(0, 7, 3));
        wall.AddComponent<engine::BoxCollider>().SetSize(Vec3(2, 2, 1));
        wall.AddComponent<engine::Rigidbody>().SetKinematic(true);
        auto& mover = wall.AddComponent<MovingObject>();
        mover.width = 6;
        mover.speed = 1;
        mover.moving = true;
        return root;
    });
    s.projector->SetCurrLevel(map);
    ASSERT_NE(s.projector->predictLevel, nullptr);
    // This reference is read across all the shots, so the level copy has to stay the same object
    // throughout.
    engine::Transform& wall = s.projector->predictLevel->GetComponentInChildren<MovingObject>()->transform();
    // Starts the ball just above its resting height of 6.2, rolls it towards the wall at the given
    // x and returns the z it ends at.
    const auto rollPast = [&](float x) { return s.projector->SimShot(Vec3(x, 6.25f, 0), Vec3(0, 0, 8)).back().z; };
    float lastX = wall.localPosition().x;
    for (int shot = 0; shot < 3; ++shot) {
        // Waits until the wall is 2.5 m from where the last shot met it. That is more than its
        // half width of 1 plus the ball's radius of 0.2, so the two lanes cannot overlap. The
        // limit of 300 frames makes a wall that stands still fail the next check instead of
        // looping forever.
        for (int i = 0; i < 300 && std::abs(wall.localPosition().x - lastX) < 2.5f; ++i) s.t.Frame();
        const float x = wall.localPosition().x;
        ASSERT_GT(std::abs(x - lastX), 2.5f) << "shot " << shot << ": the obstacle did not move";
        EXPECT_LT(rollPast(x), 2.6f) << "shot " << shot << ": stopped by the obstacle at x = " << x;
        // The lane the wall has left must be open. A collider that stayed at the old place would
        // stop the ball near z = 2.3.
        EXPECT_GT(rollPast(lastX), 3.4f) << "shot " << shot << ": nothing left at x = " << lastX;
        lastX = x;
    }
}

}  // namespace
