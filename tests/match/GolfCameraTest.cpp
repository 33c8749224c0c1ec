#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "course/GolfBall.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "golfers/Aimer.h"
#include "golfers/PlayerController.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/MapManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/Layers.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/GameUI.h"
#include "match/GolfCameraController.h"
#include "match/RoundManager.h"
#include "support/TestEngine.h"

using namespace swingshot;
using Framing = GolfCameraController::Framing;
using PState = PlayerController::State;
using RState = RoundManager::State;

namespace {

/// A camera, a round flow and one golfer with its ball and trajectory preview, none started:
/// the framing is read from the states alone.
struct CameraRig {
    testing_support::TestEngine t;
    GolfCameraController* cam = nullptr;
    RoundManager* round = nullptr;
    PlayerController* golfer = nullptr;
    engine::GameObject* marker = nullptr;

    CameraRig() {
        round = &t.Create("Round").AddComponent<RoundManager>();
        engine::GameObject& g = t.Create("Golfer");
        golfer = &g.AddComponent<PlayerController>();
        engine::GameObject& b = t.Create("Ball");
        b.AddComponent<engine::Rigidbody>();
        golfer->golfBall = &b.AddComponent<GolfBall>();
        engine::GameObject& aimerObject = t.Create("Aimer");
        marker = &t.Create("AimerEnd");
        golfer->aimer = &aimerObject.AddComponent<Aimer>();
        golfer->aimer->aimerEnd = marker;
        cam = &t.Create("Camera").AddComponent<GolfCameraController>();
        cam->roundManager = round;
        cam->player = golfer;
    }
};

TEST(GolfCamera, PicksTheFirstMatchingFraming) {
    struct Case {
        const char* name;
        bool overview, movingInShot;
        PState golfer;
        bool markerActive, ballHit;
        RState round;
        Framing expected;
    };
    const std::vector<Case> cases = {
        {"overview beats everything", true, true, PState::Aiming, true, true, RState::GameOver, Framing::Overview},
        {"move-in shot suspends the framing", false, true, PState::Aiming, true, true, RState::Shooting, Framing::MovingInShot},
        {"aiming at an obstacle", false, false, PState::Aiming, true, true, RState::Shooting, Framing::Aim},
        {"aiming with no obstacle found keeps the idle framing", false, false, PState::Aiming, false, false,
         RState::Shooting, Framing::Idle},
        {"a struck ball before the round's state", false, false, PState::TakingShot, false, true, RState::Eliminating,
         Framing::Ball},
        {"elimination", false, false, PState::Idling, false, false, RState::Eliminating, Framing::Elimination},
        {"pads moving in", false, false, PState::MovingIn, false, false, RState::MovingIn, Framing::Elimination},
        {"game over", false, false, PState::Idling, false, false, RState::GameOver, Framing::GameOver},
        {"power meter frames like idle", false, false, PState::Meter, true, false, RState::Shooting, Framing::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraRig r;
        r.cam->overviewingMap = c.overview;
        r.cam->lookingAtPlayers = c.movingInShot;
        r.golfer->state = c.golfer;
        r.marker->SetActive(c.markerActive);
        r.golfer->golfBall->hit = c.ballHit;
        r.round->state = c.round;
        EXPECT_EQ(r.cam->CurrentFraming(), c.expected);
    }
}

TEST(GolfCamera, ABallBelowTheLowestHeightIsWatchedFromThatHeight) {
    CameraRig r;
    r.cam->minPosY = 5;
    r.cam->ballTrackWeight = 1;
    r.cam->ballTrackOffset = engine::Vec3(0, 1, 4);
    r.golfer->state = PState::TakingShot;
    r.golfer->golfBall->hit = true;
    r.golfer->golfBall->transform().SetPosition(engine::Vec3(0, 0.5f, 10));
    r.round->state = RState::Shooting;
    r.cam->transform().SetPosition(engine::Vec3(0, 10, -5));
    r.cam->FixedUpdate();
    EXPECT_FLOAT_EQ(r.cam->transform().position().y, 5.0f);
    // No tee-off area: the green it keeps away from is the origin, seen along (0, 0, 1) from the camera.
    EXPECT_EQ(r.cam->GetTargetGreenPosition(), engine::Vec3(0));
    EXPECT_NEAR(r.cam->transform().position().z, 10.0f - 4.0f * (5.0f / std::sqrt(125.0f)), 1e-4f);
}

// A ball that leaves the course is not followed over the sea: a moment after it is lost the
// camera goes back to the golfer, and a new shot is followed again.
TEST(GolfCamera, ABallLostInTheWaterIsFollowedOnlyBriefly) {
    CameraRig r;
    r.cam->lostBallSeconds = 0.5f;
    r.golfer->state = PState::TakingShot;
    r.golfer->golfBall->hit = true;
    r.round->state = RState::Shooting;
    r.golfer->golfBall->hitWater = true;
    const float step = 0.02f;
    for (int i = 0; i < 20; ++i) r.cam->FixedUpdate();  // 0.4 s at the fixed step
    ASSERT_LE(20 * step, 0.5f);
    EXPECT_EQ(r.cam->CurrentFraming(), Framing::Ball);
    for (int i = 0; i < 10; ++i) r.cam->FixedUpdate();
    EXPECT_EQ(r.cam->CurrentFraming(), Framing::Idle);
    r.golfer->golfBall->hitWater = false;
    r.cam->FixedUpdate();
    EXPECT_EQ(r.cam->CurrentFraming(), Framing::Ball);
}

// Whatever the framing asks, the camera never ends up inside an island.
TEST(GolfCamera, NeverEndsInsideTheGround) {
    testing_support::TestEngine t(3);
    RegisterMatchScenes(t.engine());
    t.engine().scenes().LoadScene(kGameSceneName);
    t.Frame();
    GameManager& session = *GameManager::Instance;
    session.gameUI->Play();
    GolfCameraController& cam = *session.golfCamera;
    // Past the scripted move-in shot: the camera frames the golfers step by step.
    t.engine().RunUntil([&] { return session.roundManager->state == RState::Shooting && !cam.lookingAtPlayers; }, 60 * 60);
    ASSERT_EQ(session.roundManager->state, RState::Shooting);
    const Map* map = session.roundManager->mapManager->GetCurrMap();
    ASSERT_NE(map, nullptr);
    const engine::Vec3 green = map->greenSelectors.front()->transform().position();
    engine::PhysicsWorld* world = engine::PhysicsWorld::Find(t.scene());
    ASSERT_NE(world, nullptr);
    auto groundAt = [&](const engine::Vec3& p) {
        engine::RaycastHit hit;
        const bool found = world->Raycast(engine::Vec3(p.x, 200, p.z), engine::Vec3(0, -1, 0), 400,
                                          engine::Layers::kDefaultRaycastLayers, hit, engine::QueryTriggerInteraction::Ignore);
        return found && hit.collider->GetComponent<engine::Terrain>() ? hit.point.y : -1000.0f;
    };
    ASSERT_GT(groundAt(green), -1000.0f) << "a green stands on the terrain";
    cam.transform().SetPosition(engine::Vec3(green.x, groundAt(green) - 3, green.z));  // under the island's top
    cam.FixedUpdate();
    const engine::Vec3 at = cam.transform().position();
    EXPECT_GE(at.y, groundAt(at) + cam.groundClearance - 1e-3f);
}

}  // namespace
