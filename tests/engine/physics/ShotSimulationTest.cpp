/*
 * Fires balls through a course in an additively loaded scene and checks the recorded path for
 * length, start and repeatability. The constructor loads the scene and takes over the stepping of
 * its world; each shot then adds a ball, steps the world by hand and takes the ball out again, so
 * later shots find the same course.
 */
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "engine/physics/PhysicMaterial.h"

using namespace physics_test;

namespace {

/// The shot-simulation pattern: a ball spawned into a separate, hand-stepped world holding a
/// course, given a velocity, stepped 50 times, its positions recorded, then removed.
struct Projector {
    testing_support::TestEngine t;
    Scene* prediction = nullptr;
    engine::PhysicsWorld* world = nullptr;

    Projector() {
        t.engine().scenes().Register("PhysicsGameScene", [](Scene& s) {
            GameObject& terrain = MakeTerrain(s, Vec3(-10, 0, -10), 33, [](int x, int z) {
                return 0.1f + 0.05f * std::sin(static_cast<float>(x) * 0.4f) * std::cos(static_cast<float>(z) * 0.3f);
            });
            terrain.GetComponent<engine::TerrainCollider>()->SetMaterial(engine::PhysicMaterial::Make("grass", 0.6f, 0.6f, 0.4f));
            MakeBox(s, "rock", Vec3(2, 0.6f, 4), Vec3(1, 1, 1));
            MakeBox(s, "ring", Vec3(0, 0.5f, 6), Vec3(3, 1, 3), true);
        });
        t.engine().scenes().LoadScene("PhysicsGameScene", engine::LoadSceneMode::Additive);
        t.Frame();
        prediction = t.engine().scenes().GetScene("PhysicsGameScene");
        world = &engine::PhysicsWorld::Of(*prediction);
        // Engine frames would otherwise step this world too, and the frame run between two shots
        // would change what the next one meets.
        world->autoSimulation = false;
    }

    std::vector<Vec3> SimShot(Vec3 spawn, Vec3 velocity) {
        GameObject& ball = MakeBall(*prediction, "ProjectionBall", spawn);
        Body(ball).drag = 0.2f;
        Body(ball).AddForce(velocity, engine::ForceMode::VelocityChange);
        std::vector<Vec3> out{ball.transform().position()};
        for (int i = 0; i < 50; ++i) {
            // Recorded before the step, so entry i shows the ball after i - 1 steps, and the
            // result of step 50 is not kept.
            out.push_back(ball.transform().position());
            world->Step(kStep);
        }
        // Destruction waits for the end of the frame; deactivating takes the ball out of the world
        // now, before another shot in the same frame can hit it.
        ball.SetActive(false);
        engine::Destroy(&ball);
        return out;
    }
};

TEST(ShotSimulation, GivesFiftyOnePositionsStartingTwiceAtTheSpawn) {
    Projector p;
    const auto path = p.SimShot(Vec3(0, 1, 0), Vec3(1, 4, 6));
    ASSERT_EQ(path.size(), 51u);
    EXPECT_EQ(path[0], Vec3(0, 1, 0));
    EXPECT_EQ(path[1], Vec3(0, 1, 0));
    EXPECT_GT(path.back().z, 3.0f);
}

TEST(ShotSimulation, RepeatsExactlyForTheSameShot) {
    Projector p;
    const auto first = p.SimShot(Vec3(0, 1, 0), Vec3(1, 4, 6));
    p.t.Frame();  // the first ball is gone
    p.SimShot(Vec3(3, 1, 0), Vec3(-2, 3, 5));
    const auto again = p.SimShot(Vec3(0, 1, 0), Vec3(1, 4, 6));
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(glm::distance(first[i], again[i]), 0.0f, 1e-4f) << "at position " << i;
    }
}

}  // namespace
