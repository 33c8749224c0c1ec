/*
 * Drives the memory-trimming module with a clock and a trim function supplied by the tests, so no
 * real time has to pass and trims are merely counted. The schedules set the clock and call
 * OnFrameBegin themselves; the scene-load test leaves that to the engine's frames and shows that a
 * load brings a trim too.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/loop/FreedMemoryModule.h"
#include "support/TestEngine.h"

using namespace engine;

namespace {

/// The module on a hand-driven clock, counting the trims it asks for.
struct TrimFixture {
    double now = 100;
    int trims = 0;
    // Declared last because its callbacks use the two members above. They capture this, so a
    // fixture must stay where it was built.
    FreedMemoryModule module{5.0, [this] { return now; }, [this] { ++trims; }};
};

struct Schedule {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    std::string name;
    std::vector<double> frameTimes;
    int trims;
};

class FreedMemorySchedule : public testing::TestWithParam<Schedule> {};

TEST_P(FreedMemorySchedule, TrimsOncePerIntervalOfRealTime) {
    TrimFixture f;
    for (double t : GetParam().frameTimes) {
        f.now = t;
        f.module.OnFrameBegin();
    }
    EXPECT_EQ(f.trims, GetParam().trims);
    EXPECT_EQ(f.module.trimCount(), GetParam().trims);
}

// In the third schedule the frames at 105, 110 and 115.5 trim, while 109 is only 4 s after the
// trim before it.
INSTANTIATE_TEST_SUITE_P(
    Frames, FreedMemorySchedule,
    testing::Values(Schedule{"NotBeforeTheFirstInterval", {100, 101, 104.9}, 0},
                    Schedule{"OnceTheIntervalHasPassed", {100, 105, 105.1, 109.9}, 1},
                    // The interval counts from the last trim, not from the start.
                    Schedule{"AgainAfterAnotherInterval", {105, 109, 110, 115.5}, 3},
                    // A long stall trims once, not once for every interval missed.
                    Schedule{"OnceAfterALongStall", {160, 160.1}, 1}),
    [](const testing::TestParamInfo<Schedule>& info) { return info.param.name; });

TEST(FreedMemoryModule, ASceneLoadTrimsInTheFrameTheNewSceneStarts) {
    testing_support::TestEngine t;
    // Stays at 0, so the 60 s interval never passes and the one trim can only come from the load.
    double now = 0;
    int trims = 0;
    auto& module = t.engine().AddModule(
        std::make_unique<FreedMemoryModule>(60.0, [&now] { return now; }, [&trims] { ++trims; }));
    t.engine().scenes().Register("Next", [](Scene& s) { s.CreateObject("Thing"); });
    t.Frame(3);
    EXPECT_EQ(trims, 0);
    t.engine().scenes().LoadScene("Next");
    t.Frame();
    EXPECT_EQ(trims, 1);
    t.Frame(3);
    EXPECT_EQ(trims, 1) << "the load's trim restarts the interval";
    EXPECT_EQ(module.trimCount(), 1);
}

TEST(FreedMemoryModule, RefusesAnIntervalThatIsNotPositive) {
    for (double interval : {0.0, -1.0}) {
        EXPECT_THROW(FreedMemoryModule(interval, [] { return 0.0; }, [] {}), std::invalid_argument) << interval;
    }
}

}  // namespace
