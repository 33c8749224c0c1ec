/*
 * Checks when coroutine routines resume, in what order, and what stops them. Runner's routines
 * write to its log, some with the frame number, while the tests advance the engine and compare the
 * log. Starting a routine runs it at once up to its first wait; after that it moves on only as
 * frames pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {
class Runner : public Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Waits() {
        log.push_back("start@" + std::to_string(Time::frameCount()));
        co_await WaitFrame();
        log.push_back("frame@" + std::to_string(Time::frameCount()));
        co_await WaitSeconds(0.5f);
        log.push_back("half@" + std::to_string(Time::frameCount()));
        co_await WaitUntil([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount()));
    }
    Routine Child(std::string name) {
        log.push_back(name + ".in");
        co_await WaitFrame();
        log.push_back(name + ".out");
    }
    Routine Parent() {
        log.push_back("p.in");
        // Awaiting a routine holds the parent until that child has finished, so "b.in" cannot come
        // before "a.out".
        co_await Child("a");
        co_await Child("b");
        log.push_back("p.out");
    }
    Routine Forever() {
        for (;;) {
            log.push_back("tick");
            co_await WaitFrame();
        }
    }
    Routine RealTime() {
        co_await WaitRealSeconds(1.0f);
        log.push_back("real");
    }
    // Takes a pointer because the id exists only once StartRoutine has returned. The wait at the
    // top gives the caller time to store it before it is read.
    Routine StopsItself(RoutineId* self) {
        co_await WaitFrame();
        // Stopping does not cut off code that is already running: "after-stop" is still logged,
        // and the routine ends at its next wait.
        StopRoutine(*self);
        log.push_back("after-stop");
        co_await WaitFrame();
        log.push_back("never");
    }
    Routine Throws() {
        co_await WaitFrame();
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    testing_support::TestEngine t;
    // Initialised from t, so t has to be declared first.
    Runner& r = t.Create("runner").AddComponent<Runner>();
};
}  // namespace

TEST_F(RoutineTest, WaitsForFrameSecondsAndCondition) {
    r.StartRoutine(r.Waits());
    EXPECT_EQ(r.log, (std::vector<std::string>{"start@0"}));  // runs at once up to its first wait
    t.Frame();
    EXPECT_EQ(r.log.back(), "frame@1");
    t.Frame(29);  // 0.5 s at 60 fps is reached on frame 31
    EXPECT_EQ(r.log.back(), "frame@1");
    t.Frame(1);
    EXPECT_EQ(r.log.back(), "half@31");
    t.Frame(5);
    r.flag = true;
    // 36 frames have passed by now (1 + 29 + 1 + 5), so the condition is found true on frame 37.
    t.Frame();
    EXPECT_EQ(r.log.back(), "until@37");
    EXPECT_EQ(t.engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, GameSecondsFollowTimeScaleRealSecondsDoNot) {
    // At double speed one game second takes 30 frames at 60 fps and one real second still takes
    // 60; the checks after 31 and 61 frames leave one to spare.
    t.engine().clock().timeScale = 2.0f;
    r.StartRoutine(r.RealTime());
    // The runner is a parameter, not a capture: parameters live in the coroutine's own frame,
    // whereas captures would be gone with the temporary lambda after this statement.
    r.StartRoutine([](Runner& self) -> Routine {
        co_await WaitSeconds(1.0f);
        self.log.push_back("game");
    }(r));
    t.Frame(31);
    EXPECT_EQ(r.log, (std::vector<std::string>{"game"}));
    t.Frame(30);
    EXPECT_EQ(r.log, (std::vector<std::string>{"game", "real"}));
}

TEST_F(RoutineTest, NestedRoutinesRunInOrder) {
    r.StartRoutine(r.Parent());
    t.Frame(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"p.in", "a.in", "a.out", "b.in", "b.out", "p.out"}));
}

TEST_F(RoutineTest, StoppedByDeactivationDestructionOrItself) {
    r.StartRoutine(r.Forever());
    t.Frame(2);
    r.gameObject().SetActive(false);
    const size_t ticks = r.log.size();
    t.Frame(3);
    EXPECT_EQ(r.log.size(), ticks);
    r.gameObject().SetActive(true);
    LogCapture capture;
    r.gameObject().SetActive(false);
    EXPECT_EQ(r.StartRoutine(r.Forever()), 0u);  // inactive owners cannot start routines
    EXPECT_TRUE(capture.Contains("inactive"));
    r.gameObject().SetActive(true);

    r.log.clear();
    RoutineId id = 0;
    id = r.StartRoutine(r.StopsItself(&id));
    t.Frame(3);
    // No "tick" appears either, so the routine ended by deactivation did not come back with
    // SetActive(true).
    EXPECT_EQ(r.log, (std::vector<std::string>{"after-stop"}));
    EXPECT_FALSE(r.IsRoutineRunning(id));

    r.log.clear();
    r.StartRoutine(r.Forever());
    Destroy(&r.gameObject());
    t.Frame(3);
    EXPECT_EQ(t.engine().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ExceptionStopsOnlyThatRoutineAndIsLogged) {
    LogCapture capture;
    r.StartRoutine(r.Throws());
    r.StartRoutine(r.Forever());
    t.Frame(3);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(t.engine().routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceAndSkipDestroyedOwners) {
    Runner& other = t.Create("other").AddComponent<Runner>();
    int calls = 0;
    r.Invoke("Tick", 0.1f, [&] { ++calls; });
    // Adds 100 so that a call for the destroyed owner would stand out from a repeated Tick.
    other.Invoke("Gone", 0.1f, [&] { calls += 100; });
    r.gameObject().SetActive(false);  // deactivation does not cancel a delayed call
    Destroy(&other.gameObject());
    t.Seconds(0.2f);
    EXPECT_EQ(calls, 1);
    t.Seconds(1.0f);
    // Another second, ten times the delay, adds nothing: the call does not repeat.
    EXPECT_EQ(calls, 1);
}
