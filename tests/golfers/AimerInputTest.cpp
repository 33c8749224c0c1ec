#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "course/GolfBall.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "golfers/AimerInput.h"
#include "golfers/GolfClub.h"
#include "golfers/PlayerController.h"
#include "support/TestEngine.h"

using namespace swingshot;
using State = PlayerController::State;

namespace {

/// A local golfer alone (no match session, so it may aim at any time) driven by the swipe input
/// through the real pointer state, one 1/60 s frame per call. Window and drawable are 540 × 960,
/// so a flick must cover more than 96 pixels.
struct Swipe {
    testing_support::TestEngine t;
    PlayerController* golfer = nullptr;
    AimerInput* input = nullptr;
    engine::Vec2 at{270, 500};  // window units, y down

    Swipe() {
        engine::Input::State() = engine::InputState();
        engine::GameObject& g = t.Create("Golfer");
        golfer = &g.AddComponent<PlayerController>();
        golfer->isMain = true;
        golfer->golfClub = &g.AddComponent<GolfClub>();
        golfer->golfClub->golfClubAttributes = {GolfClubAttributes::Type::Driver, 26.0f, 35.0f};
        engine::GameObject& b = t.Create("Ball");
        b.AddComponent<engine::Rigidbody>();
        golfer->golfBall = &b.AddComponent<GolfBall>();
        input = &t.Create("Input").AddComponent<AimerInput>();
        input->playerController = golfer;
        input->swipeUpThreshold = 8;
    }
    ~Swipe() { engine::Input::State() = engine::InputState(); }

    void Frame() {
        t.Frame();
        engine::Input::State().BeginFrame();
    }
    /// Past the 3 s of ignored input, golfer idle.
    void Ready() {
        t.Seconds(3.1f);
        engine::Input::State().BeginFrame();
        golfer->Idle();
    }
    void Press() {
        engine::Input::State().MouseButton(true, at.x, at.y);
        Frame();
    }
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    /// Moves by (dx, -dy) window units over `frames` frames: positive dy is up the screen.
    void Move(float dx, float dy, int frames) {
        for (int i = 0; i < frames; ++i) {
            at += engine::Vec2(dx / frames, -dy / frames);
            engine::Input::State().MouseMove(at.x, at.y);
            Frame();
        }
    }
    void Release() {
        engine::Input::State().MouseButton(false, at.x, at.y);
        Frame();
    }
};

TEST(SwipeShot, CancelledGesturesTakeNoShot) {
    struct Case {
        const char* name;
        int windUpFrames;
        float flickUp;
    };
    const std::vector<Case> cases = {
        {"a tap without movement", 0, 0},
        {"a wind-up released without a flick", 40, 0},
        {"a flick of 60 px, shorter than a tenth of the screen", 40, 60},
        {"a flick with no wind-up before it", 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Swipe s;
        s.Ready();
        s.Press();
        EXPECT_EQ(s.golfer->state, State::Aiming);
        s.Hold(c.windUpFrames);
        if (c.flickUp > 0) s.Move(0, c.flickUp, 6);
        s.Hold(3);
        s.Release();
        EXPECT_EQ(s.golfer->state, State::Idling);
        EXPECT_EQ(s.golfer->GetShotVelocity(), engine::Vec3(0));
    }
}

TEST(SwipeShot, FlickAfterAWindUpShootsAndItsDriftCurvesTheBall) {
    struct Case {
        float drift;
        int sign;
    };
    for (const Case& c : {Case{80, -1}, Case{-80, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.drift);
        Swipe s;
        s.Ready();
        s.Press();
        s.Hold(30);
        s.Move(c.drift, 300, 10);
        s.Release();
        ASSERT_EQ(s.golfer->state, State::TakingShot);
        if (c.sign == 0) EXPECT_EQ(s.golfer->percent, 0.0f);
        else EXPECT_EQ(std::signbit(s.golfer->percent), c.sign < 0) << s.golfer->percent;
        // Half a second of wind-up from the 0.1 floor: about 0.4 of the club's 26 m/s.
        const float speed = glm::length(s.golfer->GetShotVelocity());
        EXPECT_GT(speed, 0.3f * 26.0f);
        EXPECT_LT(speed, 0.6f * 26.0f);
    }
}

TEST(SwipeShot, TouchesInTheFirstThreeSecondsAreIgnored) {
    Swipe s;
    s.t.Seconds(2.8f);
    engine::Input::State().BeginFrame();
    s.golfer->Idle();
    s.Press();
    s.Hold(5);
    EXPECT_EQ(s.golfer->state, State::Idling);
    s.Release();
    s.Hold(20);  // past 3 s now
    s.Press();
    EXPECT_EQ(s.golfer->state, State::Aiming);
}

TEST(SwipeShot, FrozenWindUpKeepsItsPowerAndAFlickShootsWithIt) {
    Swipe s;
    s.Ready();
    s.Press();
    s.Hold(30);
    s.input->StopBackSwing();
    const float percent = s.input->windUpPercent;
    const engine::Vec3 velocity = s.input->shotVelBeforeSwipe;
    s.Hold(60);
    EXPECT_EQ(s.input->windUpPercent, percent);
    EXPECT_EQ(s.input->shotVelBeforeSwipe, velocity);
    s.Move(0, 300, 10);
    s.Release();
    ASSERT_EQ(s.golfer->state, State::TakingShot);
    EXPECT_NEAR(glm::length(s.golfer->GetShotVelocity()), glm::length(velocity), 1e-3f);
}

TEST(SwipeShot, AFlickRightAfterAShotNeedsItsOwnWindUp) {
    Swipe s;
    s.Ready();
    s.Press();
    s.Hold(30);
    s.Move(0, 300, 10);
    s.Release();
    ASSERT_EQ(s.golfer->state, State::TakingShot);
    s.golfer->Idle();
    s.Press();
    s.Move(0, 300, 10);
    s.Release();
    EXPECT_EQ(s.golfer->state, State::Idling);
}

}  // namespace
