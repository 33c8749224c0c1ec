/*
 * Checks when a screen nobody touches goes to rest, what holds still meanwhile, and how long the
 * loop may sleep before its next frame. The first two tests feed an AmbientRest with times by
 * hand; the others run a whole engine, so that frames supply the time and tweens and timers take
 * part. Configure takes the quiet time in seconds, then the resting rate in frames per second.
 * Input state is shared through Input::State(), so the engine tests call BeginFrame on it before
 * they run frames.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/loop/AmbientRest.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

// One observed frame. Times are absolute seconds, so a gap between two entries is time in which no
// frame ran.
struct RestFrame {
    double now;
    bool input;
    bool inPlay;
    bool resting;  // expected after the frame
};

struct RestCase {
    const char* name;
    double restAfter;
    std::vector<RestFrame> frames;
};

// Infinity as the time until the next timer: the smaller of it and a finite wait is that wait, so
// it shortens nothing.
constexpr double kNothingDue = std::numeric_limits<double>::infinity();

// Owns the routines and delayed calls of a case.
struct Timers : Component {};

struct WakeCase {
    const char* name;
    // Game seconds per real second: at 0.5, a wait of 0.03 game seconds takes 0.06 real ones.
    float timeScale;
    // Sets up the case's timers on `owner` once the screen rests.
    std::function<void(Timers& owner)> arm;
    bool drawn;     // whether the last frame drew something
    double wait;    // the expected wait before the next frame, real seconds
};

// The seconds are taken by value, so they are copied into the coroutine's frame and stay valid
// while it is suspended.
Routine WaitGame(float seconds) { co_await WaitSeconds(seconds); }
Routine WaitReal(float seconds) { co_await WaitRealSeconds(seconds); }
Routine WaitAFrameForever() {
    for (;;) co_await WaitFrame();
}
// The timer sits one routine further in, so finding the first due time means looking through the
// outer routine.
Routine WaitNested(float seconds) { co_await WaitGame(seconds); }

}  // namespace

TEST(AmbientRest, RestsOnlyAfterTheQuietTimeWithNothingInPlay) {
    // The play case fixes where counting starts: the first frame out of play is at 21, so rest is
    // due at 21 + 5 = 26. Counted from the last frame in play, at 20, the screen would already
    // rest at 25.9. Likewise the input at 6.1 moves rest to 11.1, and 11.0 is still awake.
    const RestCase cases[] = {
        {"a screen left alone rests once the quiet time is up",
         5, {{0, false, false, false}, {4.9, false, false, false}, {5.0, false, false, true}, {60, false, false, true}}},
        {"the first frame counts as input however late it comes",
         5, {{30, false, false, false}, {34, false, false, false}, {35, false, false, true}}},
        {"any input wakes at once and the quiet time starts again",
         5, {{0, false, false, false}, {6, false, false, true}, {6.1, true, false, false}, {11.0, false, false, false},
             {11.1, false, false, true}}},
        {"a screen in play never rests; leaving play starts the quiet time again",
         5, {{0, false, true, false}, {20, false, true, false}, {21, false, false, false}, {25.9, false, false, false},
             {26, false, false, true}}},
        {"play starting ends a rest",
         5, {{0, false, false, false}, {6, false, false, true}, {6.1, false, true, false}}},
        {"a quiet time of 0 never rests", 0, {{0, false, false, false}, {1000, false, false, false}}},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        AmbientRest rest;
        rest.Configure({c.restAfter, 10});
        for (const RestFrame& f : c.frames) {
            // Set before Observe, so that the frame in which play starts is already judged as in
            // play.
            rest.SetInPlay(f.inPlay);
            rest.Observe(f.now, 1.0 / 60, f.input);
            EXPECT_EQ(rest.resting(), f.resting) << "at " << f.now << " s";
        }
    }
}

TEST(AmbientRest, CountsRestedGameTimeAndWaitsLongerOnlyWhenNothingWasDrawn) {
    AmbientRest rest;
    rest.Configure({2, 10});
    // The quiet time runs from this first frame. With 2 s configured, the frames at 0 and 1 are
    // awake and those at 2 and 3 rest, so only the two steps of 0.25 s count as rested: 0.5 in
    // all.
    rest.Observe(0, 0.5, false);
    rest.Observe(1, 0.5, false);
    EXPECT_EQ(rest.restedGameSeconds(), 0.0) << "awake frames are not rest";
    EXPECT_DOUBLE_EQ(rest.FrameWaitSeconds(1.0 / 60, false, kNothingDue), 1.0 / 60) << "awake: a frame length";
    rest.Observe(2, 0.25, false);
    rest.Observe(3, 0.25, false);
    EXPECT_DOUBLE_EQ(rest.restedGameSeconds(), 0.5);
    EXPECT_DOUBLE_EQ(rest.FrameWaitSeconds(1.0 / 60, false, kNothingDue), 0.1) << "resting and nothing drawn: the resting rate";
    EXPECT_DOUBLE_EQ(rest.FrameWaitSeconds(1.0 / 60, true, kNothingDue), 1.0 / 60) << "a change was drawn: the next frame comes soon";
    EXPECT_THROW(rest.Configure({-1, 10}), std::invalid_argument);
    // A rate of 0 has no finite wait of 1 / rate. The quiet time may be 0, but not less.
    EXPECT_THROW(rest.Configure({5, 0}), std::invalid_argument);
}

// The whole loop: ambient tweens hold at rest while others run on, held tweens do not count as
// running (so a still screen is not redrawn for them), and the first input resumes them from
// where they held rather than from where the clock would have put them.
TEST(AmbientRest, AmbientTweensHoldAtRestAndResumeWithoutAJump) {
    testing_support::TestEngine t;
    t.engine().ambientRest().Configure({1, 10});
    float glow = 0, slide = 0;
    // From 0 to 1 in half a second is 2 per second, or 2/60 in a frame, which the bound of 2.5/60
    // below leaves room for. Endless loops keep the tween from finishing during the test.
    Tweens::Virtual(0, 1, 0.5f, [&](float v) { glow = v; })->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).SetAmbient();
    Tweens::Virtual(0, 100, 100, [&](float v) { slide = v; })->SetEase(Ease::Linear);
    InputState& in = Input::State();
    in.BeginFrame();
    // At 60 frames a second, 50 frames are about 0.83 s, short of the quiet second; the 20 after
    // them make it about 1.17 s.
    t.Frame(50);
    EXPECT_FALSE(t.engine().ambientRest().resting());
    EXPECT_EQ(t.engine().tweens().ActiveCount(), 2u);
    t.Frame(20);
    ASSERT_TRUE(t.engine().ambientRest().resting()) << "70 frames without input is past the quiet second";
    const float heldGlow = glow, slideBefore = slide;
    t.Frame(60);
    EXPECT_EQ(glow, heldGlow) << "ambient motion holds";
    EXPECT_GT(slide, slideBefore) << "other motion goes on";
    EXPECT_EQ(t.engine().tweens().ActiveCount(), 1u) << "a held tween is not running";

    in.KeyDown(Key::Left);
    // Released before the frame runs, so the wake-up has to come from the press itself and not
    // from a key still held.
    in.KeyUp(Key::Left);
    t.Frame();
    in.BeginFrame();
    EXPECT_FALSE(t.engine().ambientRest().resting()) << "input wakes at once";
    EXPECT_NEAR(glow, heldGlow, 2.5f / 60) << "resumed from where it held: one frame's step, no jump";
    EXPECT_NE(glow, heldGlow);
}

TEST(AmbientRest, AHeadlessRunNeverRests) {
    Engine e(EngineConfig{1, {}, true});
    e.ambientRest().Configure({0.5, 10});
    float glow = 0;
    Tweens::Virtual(0, 1, 10, [&](float v) { glow = v; })->SetEase(Ease::Linear).SetAmbient();
    Input::State().BeginFrame();
    // 120 frames are 2 s, a fifth of the 10 s tween, hence 0.2. Had rest begun after the
    // configured 0.5 s, the tween would have stopped near 0.05.
    e.RunFrames(120);
    EXPECT_FALSE(e.ambientRest().resting());
    EXPECT_NEAR(glow, 0.2f, 0.01f) << "ambient motion kept playing";
}

// How long a resting loop sleeps: the resting rate's wait, cut short by the first timer that
// falls due (game seconds through the time scale, real seconds as they are, delayed calls), so
// timers are served on time at rest; waits for a frame or a condition do not shorten it.
TEST(AmbientRest, ARestingLoopWakesWhenTheFirstTimerFallsDue) {
    const WakeCase cases[] = {
        {"nothing waits: the resting rate's wait", 1, [](Timers&) {}, false, 0.1},
        {"a routine waiting 30 ms of game time", 1, [](Timers& o) { o.StartRoutine(WaitGame(0.03f)); }, false, 0.03},
        {"game time at half speed takes twice as long", 0.5f, [](Timers& o) { o.StartRoutine(WaitGame(0.03f)); }, false, 0.06},
        {"a stopped game clock brings no game-time wait nearer", 0, [](Timers& o) { o.StartRoutine(WaitGame(0.03f)); }, false, 0.1},
        {"real seconds ignore the time scale", 0.5f, [](Timers& o) { o.StartRoutine(WaitReal(0.04f)); }, false, 0.04},
        {"a routine waiting inside another", 1, [](Timers& o) { o.StartRoutine(WaitNested(0.02f)); }, false, 0.02},
        {"a delayed call", 1, [](Timers& o) { o.Invoke("later", 0.05f, [] {}); }, false, 0.05},
        {"the first of several", 1,
         [](Timers& o) {
             // The shortest wait is armed last, so neither the first timer armed nor the first
             // kind looked at gives the right answer by luck.
             o.Invoke("later", 0.07f, [] {});
             o.StartRoutine(WaitGame(0.08f));
             o.StartRoutine(WaitReal(0.025f));
         },
         false, 0.025},
        {"a timer beyond the resting rate's wait", 1, [](Timers& o) { o.StartRoutine(WaitGame(2)); }, false, 0.1},
        {"a routine waiting for frames", 1, [](Timers& o) { o.StartRoutine(WaitAFrameForever()); }, false, 0.1},
        {"a frame was drawn: the next comes a frame later", 1, [](Timers& o) { o.StartRoutine(WaitGame(0.03f)); }, true,
         1.0 / 60},
    };
    for (const WakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestEngine t;
        t.engine().ambientRest().Configure({1, 10});
        Input::State().BeginFrame();
        Timers& owner = t.Create("Timers").AddComponent<Timers>();
        // Rest is reached before the timers are armed, and no frame runs after arming, so each
        // timer still has its full time to go when the wait is asked for.
        t.Frame(70);
        ASSERT_TRUE(t.engine().ambientRest().resting());
        t.engine().clock().timeScale = c.timeScale;
        c.arm(owner);
        EXPECT_NEAR(t.engine().FrameWaitSeconds(1.0 / 60, c.drawn), c.wait, 1e-5);
    }
    testing_support::TestEngine awake;
    awake.engine().ambientRest().Configure({1, 10});
    awake.Frame();
    EXPECT_DOUBLE_EQ(awake.engine().FrameWaitSeconds(1.0 / 60, false), 1.0 / 60) << "awake: a frame length";
}
