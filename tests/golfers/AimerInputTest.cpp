#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "course/GolfBall.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "golfers/AimerInput.h"
#include "golfers/GestureHint.h"
#include "golfers/GolfClub.h"
#include "golfers/PlayerController.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Palette.h"
#include "kit/ui/Widgets.h"
#include "support/TestEngine.h"

using namespace swingshot;
using State = PlayerController::State;

namespace {

/// One mouse event of a gesture: at `time` seconds after the gesture starts, at (x, y) window
/// units (y down).
struct Event {
    enum Kind { Down, Move, Up } kind;
    double time;
    float x, y;
};

/// A gesture as a stream of events, built step by step.
struct Stream {
    std::vector<Event> events;
    double now = 0;
    float x = 270, y = 500;

    Stream& Press() {
        events.push_back({Event::Down, now, x, y});
        return *this;
    }
    Stream& Wait(double seconds) {
        now += seconds;
        return *this;
    }
    /// Moves by (dx, up) over `seconds` in `steps` events: positive `up` is up the screen.
    Stream& Move(float dx, float up, double seconds, int steps) {
        for (int i = 1; i <= steps; ++i) {
            now += seconds / steps;
            x += dx / steps;
            y -= up / steps;
            events.push_back({Event::Move, now, x, y});
        }
        return *this;
    }
    Stream& Release() {
        events.push_back({Event::Up, now, x, y});
        return *this;
    }
};

/// A local golfer alone (no match session, so it may aim at any time) driven by the swipe input
/// through the real pointer state. Window and drawable are 540 × 960, so a flick must cover more
/// than 96 pixels. Frames run at `fps`; the events reach the input in the frame after they
/// happen, each with its own time, as the platform delivers them.
struct Swipe {
    testing_support::TestEngine t;
    PlayerController* golfer = nullptr;
    AimerInput* input = nullptr;
    GestureHint* hint = nullptr;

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
        input->swipeUpThreshold = 480;
        hint = &t.Create("Hint").AddComponent<GestureHint>();
        input->gestureHint = hint;
    }
    ~Swipe() { engine::Input::State() = engine::InputState(); }

    /// Past the 3 s of ignored input, golfer idle.
    void Ready() {
        t.Seconds(3.1f);
        golfer->Idle();
    }
    /// Plays `stream` (times from now on), then `after` more seconds of frames.
    void Play(const Stream& stream, double fps = 60, double after = 0.3) {
        const double dt = 1.0 / fps;
        size_t next = 0;
        for (double frame = 0; frame < stream.now + after; frame += dt) {
            engine::InputState& in = engine::Input::State();
            in.BeginFrame(clock_ + frame);
            for (; next < stream.events.size() && stream.events[next].time <= frame; ++next) {
                const Event& e = stream.events[next];
                in.SetEventTime(clock_ + e.time);
                if (e.kind == Event::Move) in.MouseMove(e.x, e.y);
                else in.MouseButton(e.kind == Event::Down, e.x, e.y);
            }
            t.engine().Step(static_cast<float>(dt));
        }
        clock_ += stream.now + after + 1;
    }

private:
    double clock_ = 100;
};

TEST(SwipeShot, RejectedGesturesTakeNoShotAndSayWhy) {
    struct Case {
        const char* name;
        Stream gesture;
        const char* hint;
    };
    const std::vector<Case> cases = {
        {"a tap without movement", Stream().Press().Wait(0.05).Release(), AimerInput::kHintHoldAndFlick},
        {"a wind-up released without a flick", Stream().Press().Wait(0.7).Release(), "flick up to shoot"},
        {"a flick of 60 px, shorter than a tenth of the screen", Stream().Press().Wait(0.7).Move(0, 60, 0.1, 6).Wait(0.2).Release(),
         AimerInput::kHintFlickFurther},
        {"a flick with no wind-up before it", Stream().Press().Move(0, 300, 0.1, 6).Release(), AimerInput::kHintWindUp},
        {"a slow climb of 300 px", Stream().Press().Wait(0.5).Move(0, 300, 2.0, 100).Release(), AimerInput::kHintFlickFaster},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Swipe s;
        s.Ready();
        s.Play(c.gesture);
        EXPECT_EQ(s.golfer->state, State::Idling);
        EXPECT_EQ(s.golfer->GetShotVelocity(), engine::Vec3(0));
        EXPECT_TRUE(s.hint->showing());
        EXPECT_EQ(s.hint->text(), c.hint);
    }
}

TEST(SwipeShot, AGestureThatStartsOnAButtonBelongsToTheButton) {
    const Stream flick = Stream().Press().Wait(0.7).Move(0, 300, 0.1, 6).Release();
    Swipe s;
    s.Ready();
    // A button where the finger goes down (the window's y runs down, the canvas's up).
    engine::GameObject& canvas = ui::Canvas(s.t.scene(), "Hud");
    ui::ChunkyButton(canvas.transform(), "Gear", engine::Vec2(0.5f), engine::Vec2(0, 460 - 480), engine::Vec2(120),
                     "", ui::kGreenButton);
    s.Play(flick);
    EXPECT_EQ(s.golfer->state, State::Idling);
    EXPECT_EQ(s.golfer->GetShotVelocity(), engine::Vec3(0));
    // Away from it the same gesture shoots.
    Stream aside;
    aside.x = 100;
    aside.Press().Wait(0.7).Move(0, 300, 0.1, 6).Release();
    s.Play(aside);
    EXPECT_EQ(s.golfer->state, State::TakingShot);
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
        s.Play(Stream().Press().Wait(0.5).Move(c.drift, 300, 0.15, 10).Release());
        ASSERT_EQ(s.golfer->state, State::TakingShot);
        if (c.sign == 0) EXPECT_EQ(s.golfer->percent, 0.0f);
        else EXPECT_EQ(std::signbit(s.golfer->percent), c.sign < 0) << s.golfer->percent;
        // Half a second of wind-up at 0.6 a second: 0.3 of the club's 26 m/s.
        EXPECT_NEAR(glm::length(s.golfer->GetShotVelocity()), 0.3f * 26.0f, 0.05f * 26.0f);
        EXPECT_FALSE(s.hint->showing());
    }
}

struct Shot {
    State state;
    float speed;
    float curve;
};

Shot PlayAt(const Stream& gesture, double fps) {
    Swipe s;
    s.Ready();
    s.Play(gesture, fps);
    return {s.golfer->state, glm::length(s.golfer->GetShotVelocity()), s.golfer->percent};
}

// The same finger movement makes the same shot whatever the frame rate, including a flick that
// falls wholly inside one frame, or one that the system reports as a single motion event.
TEST(SwipeShot, TheSameGestureGivesTheSameShotAtAnyFrameRate) {
    struct Case {
        const char* name;
        Stream gesture;
        float speed;  // expected, m/s
    };
    const std::vector<Case> cases = {
        {"hold, small pull-back, quick flick with drift",
         Stream().Press().Wait(0.5).Move(0, -40, 0.3, 30).Move(-40, 320, 0.12, 12).Wait(0.3).Release(),
         (0.6f * 0.8f + 40.0f / 384.0f) * 26.0f},
        {"hold 1 s, flick 300 px in one motion event", Stream().Press().Wait(1.0).Move(0, 300, 0.01, 1).Wait(0.1).Release(),
         (0.6f * 0.96f) * 26.0f},
        {"hold 1 s, flick in three events, finger kept down", Stream().Press().Wait(1.0).Move(20, 300, 0.03, 3).Wait(0.5).Release(),
         (0.6f * 0.98f) * 26.0f},
        {"a full wind-up, slow then fast", Stream().Press().Wait(2.0).Move(0, 30, 0.5, 10).Move(0, 250, 0.1, 10).Release(),
         26.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shot at60 = PlayAt(c.gesture, 60);
        ASSERT_EQ(at60.state, State::TakingShot);
        EXPECT_NEAR(at60.speed, c.speed, 0.03f * 26.0f);
        for (double fps : {5.0, 30.0}) {
            SCOPED_TRACE(fps);
            const Shot shot = PlayAt(c.gesture, fps);
            ASSERT_EQ(shot.state, State::TakingShot);
            EXPECT_NEAR(shot.speed, at60.speed, 1e-4f);
            EXPECT_NEAR(shot.curve, at60.curve, 1e-4f);
        }
    }
}

TEST(SwipeShot, TouchesInTheFirstThreeSecondsAreIgnored) {
    Swipe s;
    s.t.Seconds(2.8f);
    s.golfer->Idle();
    s.Play(Stream().Press().Wait(0.1), 60, 0);
    EXPECT_EQ(s.golfer->state, State::Idling);
    s.Play(Stream().Release(), 60, 0.3);  // past 3 s now
    s.Play(Stream().Press(), 60, 0.05);
    EXPECT_EQ(s.golfer->state, State::Aiming);
}

TEST(SwipeShot, FrozenWindUpKeepsItsPowerAndAFlickShootsWithIt) {
    Swipe s;
    s.Ready();
    s.Play(Stream().Press().Wait(0.5), 60, 0);
    s.input->StopBackSwing();
    const float percent = s.input->windUpPercent;
    const engine::Vec3 velocity = s.input->shotVelBeforeSwipe;
    ASSERT_GT(glm::length(velocity), 1.0f);
    s.Play(Stream().Wait(1.0), 60, 0);
    EXPECT_EQ(s.input->windUpPercent, percent);
    EXPECT_EQ(s.input->shotVelBeforeSwipe, velocity);
    s.Play(Stream().Move(0, 300, 0.15, 10).Release());
    ASSERT_EQ(s.golfer->state, State::TakingShot);
    EXPECT_NEAR(glm::length(s.golfer->GetShotVelocity()), glm::length(velocity), 1e-3f);
}

TEST(SwipeShot, AFlickRightAfterAShotNeedsItsOwnWindUp) {
    Swipe s;
    s.Ready();
    s.Play(Stream().Press().Wait(0.5).Move(0, 300, 0.15, 10).Release());
    ASSERT_EQ(s.golfer->state, State::TakingShot);
    s.golfer->Idle();
    s.Play(Stream().Press().Move(0, 300, 0.15, 10).Release());
    EXPECT_EQ(s.golfer->state, State::Idling);
}

// The round ends the aim under the finger: the gauge must not keep filling for a golfer that
// no longer aims.
TEST(SwipeShot, AnAimTakenAwayStopsTheWindUp) {
    Swipe s;
    s.Ready();
    s.Play(Stream().Press().Wait(0.3), 60, 0);
    ASSERT_EQ(s.golfer->state, State::Aiming);
    s.golfer->Idle();
    const float percent = s.input->windUpPercent;
    s.Play(Stream().Wait(0.5), 60, 0);
    EXPECT_EQ(s.input->windUpPercent, percent);
    EXPECT_FALSE(s.input->hasSwipedBack);
}

}  // namespace
