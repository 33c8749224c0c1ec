#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixtures.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

using namespace physics_test;

namespace {

/// The match scene plus an additively loaded prediction scene with its own world.
struct TwoWorlds {
    testing_support::TestEngine t;
    Scene* prediction = nullptr;
    TwoWorlds() {
        t.engine().scenes().Register("PhysicsGameScene", [](Scene& s) {
            MakeBox(s, "course", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        });
        t.engine().scenes().LoadScene("PhysicsGameScene", engine::LoadSceneMode::Additive);
        t.Frame();
        prediction = t.engine().scenes().GetScene("PhysicsGameScene");
    }
};

TEST(PhysicsWorld, TwoWorldsSteppedSeparatelyDoNotAffectEachOther) {
    TwoWorlds w;
    ASSERT_NE(w.prediction, nullptr);
    auto& main = engine::PhysicsWorld::Of(w.t.scene());
    auto& sim = engine::PhysicsWorld::Of(*w.prediction);
    ASSERT_NE(&main, &sim);
    main.autoSimulation = false;
    sim.autoSimulation = false;
    // Same place in both worlds: only the prediction world has ground under it.
    GameObject& real = MakeBall(w.t.scene(), "real", Vec3(0, 0.5f, 0));
    GameObject& ghost = MakeBall(*w.prediction, "ghost", Vec3(0, 0.5f, 0));
    for (int i = 0; i < 50; ++i) sim.Step(kStep);
    EXPECT_EQ(real.transform().position(), Vec3(0, 0.5f, 0));  // never stepped
    EXPECT_NEAR(ghost.transform().position().y, 0.1f, 0.02f);  // resting on the course
    for (int i = 0; i < 50; ++i) main.Step(kStep);
    EXPECT_LT(real.transform().position().y, -5.0f);  // falls through: no course in this world
    EXPECT_NEAR(ghost.transform().position().y, 0.1f, 0.02f);
    EXPECT_EQ(sim.stepCount(), 50u);
    EXPECT_EQ(main.stepCount(), 50u);
}

TEST(PhysicsWorld, GravityIsPerWorld) {
    TwoWorlds w;
    auto& sim = engine::PhysicsWorld::Of(*w.prediction);
    sim.SetGravity(Vec3(0, -1, 0));
    EXPECT_EQ(sim.gravity(), Vec3(0, -1, 0));
    EXPECT_EQ(engine::Physics::gravity(), Vec3(0, -9.81f, 0));
}

TEST(PhysicsWorld, AutoSimulationStepsByTheEngineStepAndCanBeSwitchedOff) {
    testing_support::TestEngine t;
    auto& world = engine::PhysicsWorld::Of(t.scene());
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 10, 0));
    t.Seconds(0.5f);
    EXPECT_EQ(world.stepCount(), 25u);
    EXPECT_LT(ball.transform().position().y, 10.0f);
    engine::Physics::SetAutoSimulation(false);
    const Vec3 held = ball.transform().position();
    t.Seconds(0.5f);
    EXPECT_EQ(ball.transform().position(), held);
    // Hand stepping, as the match does: 1.6 × the engine step per step.
    engine::Physics::Simulate(0.02f * 1.6f);
    EXPECT_LT(ball.transform().position().y, held.y);
    engine::Physics::SetAutoSimulation(true);
    world.autoSimulation = false;
    const Vec3 held2 = ball.transform().position();
    t.Seconds(0.1f);
    EXPECT_EQ(ball.transform().position(), held2);
}

TEST(PhysicsWorld, ObjectMovedIntoAnotherSceneMovesToItsWorld) {
    TwoWorlds w;
    auto& sim = engine::PhysicsWorld::Of(*w.prediction);
    sim.autoSimulation = false;
    engine::PhysicsWorld::Of(w.t.scene()).autoSimulation = false;
    GameObject* root = w.prediction->CreateObject("Root").transform().gameObject().scene().Find("Root");
    root->transform().SetPosition(Vec3(0, 0, 0));
    GameObject& ball = MakeBall(w.t.scene(), "projection", Vec3(50, 50, 50));
    EXPECT_EQ(Body(ball).world(), &engine::PhysicsWorld::Of(w.t.scene()));
    ball.transform().SetParent(&root->transform());
    ball.transform().SetLocalPosition(Vec3(0, 1, 0));
    EXPECT_EQ(Body(ball).world(), &sim);
    EXPECT_EQ(ball.GetComponent<engine::SphereCollider>()->world(), &sim);
    Body(ball).AddForce(Vec3(1, 0, 0), engine::ForceMode::VelocityChange);
    for (int i = 0; i < 50; ++i) sim.Step(kStep);
    EXPECT_NEAR(ball.transform().position().y, 0.1f, 0.02f);  // landed on the prediction course
    EXPECT_GT(ball.transform().position().x, 0.3f);
}

TEST(PhysicsWorld, SteppingAWorldFromItsOwnCallbackIsRefused) {
    testing_support::TestEngine t;
    auto& world = ManualWorld(t);
    MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.2f, 0));
    bool refused = false;
    ball.AddComponent<Recorder>().onCollision = [&](const engine::Collision&) {
        try {
            world.Step(kStep);
        } catch (const std::logic_error&) {
            refused = true;
        }
    };
    for (int i = 0; i < 10; ++i) world.Step(kStep);
    EXPECT_TRUE(refused);
}

TEST(PhysicsWorld, UnloadingASceneTakesItsWorldAndObjectsAway) {
    TwoWorlds w;
    MakeBall(*w.prediction, "ghost", Vec3(0, 1, 0));
    EXPECT_EQ(engine::PhysicsWorld::Of(*w.prediction).bodyCount(), 1);
    w.t.engine().scenes().UnloadScene("PhysicsGameScene");
    w.t.Frame(3);
    EXPECT_EQ(w.t.engine().scenes().GetScene("PhysicsGameScene"), nullptr);
}

struct PieceMoveCase {
    const char* name;
    bool kinematic;  // a kinematic body moved with MovePosition, else a static collider moved by its transform
    bool inPlace;
};

// A piece that sat still long enough for Bullet to hold it as unmoving is moved against a ball at
// rest: the ball must meet it there (a pair only the move can find), and rays must see it at its
// new place only, however the world updates moved pieces.
TEST(PhysicsWorld, APieceMovedAfterSittingStillIsMetAtItsNewPlace) {
    const PieceMoveCase cases[] = {
        {"static collider, default", false, false},
        {"static collider, in place", false, true},
        {"kinematic body, default", true, false},
        {"kinematic body, in place", true, true},
    };
    for (const PieceMoveCase& c : cases) {
        testing_support::TestEngine t;
        auto& world = ManualWorld(t);
        world.SetInPlaceStaticMoves(c.inPlace);
        MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 0.3f, 0), 0.3f);
        std::vector<std::string> log;
        ball.AddComponent<Recorder>().log = &log;
        GameObject& piece = MakeBox(t.scene(), "piece", Vec3(5, 0.5f, 0), Vec3(1, 1, 1));
        if (c.kinematic) piece.AddComponent<engine::Rigidbody>().SetKinematic(true);
        for (int i = 0; i < 60; ++i) world.Step(kStep);
        log.clear();
        const Vec3 to(0.75f, 0.5f, 0);
        if (c.kinematic) Body(piece).MovePosition(to);
        else piece.transform().SetPosition(to);
        for (int i = 0; i < 3; ++i) world.Step(kStep);
        EXPECT_NE(std::find(log.begin(), log.end(), "ball>contact:piece"), log.end()) << c.name;
        EXPECT_LT(ball.transform().position().x, -0.01f) << c.name << ": pushed away";
        engine::RaycastHit hit;
        ASSERT_TRUE(world.Raycast(Vec3(5, 3, 0), Vec3(0, -1, 0), 10, ~0u, hit)) << c.name;
        EXPECT_EQ(hit.collider->gameObject().name, "ground") << c.name;
        ASSERT_TRUE(world.Raycast(Vec3(1, 3, 0), Vec3(0, -1, 0), 10, ~0u, hit)) << c.name;
        EXPECT_EQ(hit.collider->gameObject().name, "piece") << c.name;
    }
}

// A ball thrown under an offset parent bounces off the ground, once with its pose written to its
// transform after every step and once only where something may read it. The body must take the
// very same path, its contact handler must find the transform where the body is, a transform
// written between steps must still move the body, and a body leaving the world must leave its
// transform where it was.
TEST(PhysicsWorld, DeferredPoseWritesKeepThePathAndShowTheBodyWhereItIsRead) {
    struct Run {
        std::vector<Vec3> path;
        std::vector<Vec3> bodyAtContact, transformAtContact;
        Vec3 bodyBeforeLeaving{0}, transformAfterLeaving{0};
    };
    const auto play = [](bool deferred) {
        Run run;
        testing_support::TestEngine t;
        auto& world = ManualWorld(t);
        world.SetDeferredPoseWrites(deferred);
        MakeBox(t.scene(), "ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
        GameObject& root = t.scene().CreateObject("Root");
        root.transform().SetPosition(Vec3(0.3f, -100, -100));
        GameObject& ball = MakeBall(t.scene(), "ball", Vec3(0, 1, 0));
        ball.transform().SetParent(&root.transform(), false);
        ball.transform().SetLocalPosition(Vec3(0, 101.3f, 100));
        engine::Rigidbody& body = Body(ball);
        ball.GetComponent<engine::SphereCollider>()->SetMaterial(engine::PhysicMaterial::Make("bouncy", 0.3f, 0.3f, 0.8f));
        body.SetVelocity(Vec3(1.1f, -6, 2.3f));
        body.SetAngularVelocity(Vec3(0.4f, 3, -1));
        ball.AddComponent<Recorder>().onCollision = [&](const engine::Collision&) {
            run.bodyAtContact.push_back(body.position());
            run.transformAtContact.push_back(ball.transform().position());
        };
        for (int i = 0; i < 60; ++i) {
            world.Step(kStep);
            run.path.push_back(body.position());
            // A teleport halfway, through the transform as game code makes it.
            if (i == 30) ball.transform().SetPosition(body.position() + Vec3(0, 0.5f, 0));
        }
        run.bodyBeforeLeaving = body.position();
        ball.SetActive(false);
        run.transformAfterLeaving = ball.transform().position();
        return run;
    };
    const Run every = play(false);
    const Run deferred = play(true);
    EXPECT_EQ(deferred.path, every.path);
    ASSERT_GE(every.bodyAtContact.size(), 2u) << "the ball bounces and lands again";
    EXPECT_EQ(deferred.bodyAtContact, every.bodyAtContact);
    // Exactly as written after every step (through the parent's offset, so only near the body).
    EXPECT_EQ(deferred.transformAtContact, every.transformAtContact);
    for (size_t i = 0; i < every.bodyAtContact.size(); ++i) {
        EXPECT_LT(glm::length(every.transformAtContact[i] - every.bodyAtContact[i]), 1e-4f);
    }
    EXPECT_GT(every.path[31].y, every.path[30].y + 0.4f) << "the teleport moved the body";
    EXPECT_EQ(deferred.transformAfterLeaving, every.transformAfterLeaving);
    EXPECT_LT(glm::length(every.transformAfterLeaving - every.bodyBeforeLeaving), 1e-4f);
}

}  // namespace
