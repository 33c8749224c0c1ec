/*
 * Checks how the golf camera chooses its framing and where it places itself when following a low
 * ball. The rig wires a camera to a round and a golfer with ball and aimer, and the tests then
 * write states and flags directly into those objects instead of playing a match. One test reads
 * the chosen framing from a table of states; the other calls the camera's fixed update once and
 * compares the resulting position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "course/GolfBall.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "golfers/Aimer.h"
#include "golfers/PlayerController.h"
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

    // Builds the objects first and links them last: the camera reads the round, and through the
    // golfer its ball, aimer and end marker, so each of these has to be set before a framing is
    // asked for.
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
    // The rows set conditions of lower rank as well, to prove the order. The first has the
    // overview, the move-in shot, an aimed obstacle, a struck ball and a finished round all at
    // once, and the overview must still win.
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
        // A new rig for each row keeps flags and states of one case from leaking into the next.
        CameraRig r;
        r.cam->overviewingMap = c.overview;
        r.cam->lookingAtPlayers = c.movingInShot;
        r.golfer->state = c.golfer;
        // The marker being active is how the camera learns that the aim found an obstacle; the two
        // aiming rows without a move-in shot differ in framing because of it.
        r.marker->SetActive(c.markerActive);
        r.golfer->golfBall->hit = c.ballHit;
        r.round->state = c.round;
        EXPECT_EQ(r.cam->CurrentFraming(), c.expected);
    }
}

TEST(GolfCamera, ABallBelowTheLowestHeightIsWatchedFromThatHeight) {
    CameraRig r;
    // The ball at height 0.5 plus the offset of 1 gives 1.5, which is under this limit, so the
    // camera has to end at 5.
    r.cam->minPosY = 5;
    r.cam->ballTrackWeight = 1;
    r.cam->ballTrackOffset = engine::Vec3(0, 1, 4);
    // With full weight a single update brings the camera all the way to its goal, so exact
    // positions can be compared.
    r.golfer->state = PState::TakingShot;
    r.golfer->golfBall->hit = true;
    r.golfer->golfBall->transform().SetPosition(engine::Vec3(0, 0.5f, 10));
    r.round->state = RState::Shooting;
    // Has to be set before the update, because the direction to the green is measured from where
    // the camera stands.
    r.cam->transform().SetPosition(engine::Vec3(0, 10, -5));
    r.cam->FixedUpdate();
    EXPECT_FLOAT_EQ(r.cam->transform().position().y, 5.0f);
    // No tee-off area: the green it keeps away from is the origin, seen along (0, 0, 1) from the camera.
    EXPECT_EQ(r.cam->GetTargetGreenPosition(), engine::Vec3(0));
    // From (0, 10, -5) to the origin is (0, -10, 5), of length √125, about 11.18. Its z share is 5
    // / 11.18 = 0.447; four units back along it is 1.79, so z becomes 10 - 1.79 = 8.21.
    EXPECT_NEAR(r.cam->transform().position().z, 10.0f - 4.0f * (5.0f / std::sqrt(125.0f)), 1e-4f);
}

}  // namespace
