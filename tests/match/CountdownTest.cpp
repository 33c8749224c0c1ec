/*
 * Runs countdowns inside a test engine and checks which numbers become visible, when the end
 * callback fires and what stopping does. The fixture builds a main countdown and, on request, a
 * final one linked to it, each with its own label. Its Run starts the main one and samples the
 * labels after each frame, so the tests compare a list of shown numbers and a finishing time read
 * from the engine's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLabel.h"
#include "match/Countdown.h"
#include "support/TestEngine.h"

using swingshot::Countdown;

namespace {

/// A countdown (and optionally a final one) whose shown numbers are recorded frame by frame.
struct CountdownFixture {
    // Must stay declared before the reference below, whose initialiser creates its object in this
    // engine.
    testing_support::TestEngine t;
    Countdown& main;
    Countdown* final = nullptr;
    std::vector<std::string> shown;  // each change of the visible number
    int ended = 0;
    double endTime = -1;

    // With finalStart left at 0 no second countdown is made and the pointer stays null, which
    // Visible allows for.
    CountdownFixture(int start, float interval, int finalStart = 0, float finalInterval = 0)
        : main(t.Create("Countdown").AddComponent<Countdown>()) {
        main.startCount = start;
        main.timeBetweenCount = interval;
        main.countdownText = &main.gameObject().AddComponent<engine::TextLabel>();
        if (finalStart > 0) {
            final = &t.Create("Final").AddComponent<Countdown>();
            final->startCount = finalStart;
            final->timeBetweenCount = finalInterval;
            final->countdownText = &final->gameObject().AddComponent<engine::TextLabel>();
            main.finalCountdown = final;
        }
    }
    // Looks at the main label first and the final one second, so if both were showing, only the
    // main number would be reported. A label with zero alpha or empty text counts as hidden.
    std::string Visible() const {
        for (const Countdown* c : {&main, final}) {
            if (c && c->countdownText->alpha() > 0 && !c->countdownText->text.empty())
                return c->countdownText->text;
        }
        return "";
    }
    void Run(float seconds) {
        main.StartCountdown([this] {
            ++ended;
            endTime = t.engine().clock().time;
        });
        // Sampled once before any frame runs, so the starting number is caught as soon as the
        // countdown begins.
        Record();
        const double end = t.engine().clock().time + seconds;
        while (t.engine().clock().time < end) {
            t.Frame();
            Record();
        }
    }
    void Record() {
        const std::string v = Visible();
        // Repeats of the last number and moments with nothing visible are skipped, so many frames
        // of "3" leave a single entry.
        if (!v.empty() && (shown.empty() || shown.back() != v)) shown.push_back(v);
    }
};

TEST(Countdown, CountsDownOneNumberPerIntervalAndEndsAnIntervalAfterOne) {
    CountdownFixture f(3, 0.5f);
    f.Run(3.0f);
    EXPECT_EQ(f.shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(f.ended, 1);
    // Three numbers at 0.5 s each end at 1.5 s; the tolerance is one frame at 60 per second, since
    // the end can only be noticed on a frame.
    EXPECT_NEAR(f.endTime, 1.5, 1.0 / 60 + 1e-6);
    EXPECT_EQ(f.main.countdownText->alpha(), 0.0f);
    EXPECT_TRUE(f.main.IsCountingDown());  // stays set until StopCountdown
}

TEST(Countdown, FinalCountdownTakesOverTheLastNumbersAndEndsTheMainOne) {
    CountdownFixture f(6, 1.0f, 3, 0.5f);
    f.Run(8.0f);
    // Main shows 6, 5, 4; the final one 3, 2, 1: 3 s + 3 × 0.5 s.
    EXPECT_EQ(f.shown, (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(f.ended, 1);
    EXPECT_NEAR(f.endTime, 4.5, 1.0 / 60 + 1e-6);
}

// The final count would start at 5 but the main one only has 2 and 1 to show, so the main
// countdown runs to its own end and the final one is never left counting.
TEST(Countdown, FinalCountdownStartingAtOrAboveTheMainStartStillEndsTheCount) {
    CountdownFixture f(2, 0.5f, 5, 0.5f);
    f.Run(3.0f);
    EXPECT_EQ(f.shown, (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(f.ended, 1);
    EXPECT_FALSE(f.final->IsCountingDown());
}

TEST(Countdown, StopCountdownCancelsTheCallbackAndEmptiesTheText) {
    CountdownFixture f(3, 0.5f);
    f.main.StartCountdown([&f] { ++f.ended; });
    // 0.6 s is past the first 0.5 s interval, so the stop comes in mid-count. The 3 s afterwards
    // exceed the 0.9 s that were left, enough for a callback that survived to show itself.
    f.t.Seconds(0.6f);
    f.main.StopCountdown();
    f.t.Seconds(3.0f);
    EXPECT_EQ(f.ended, 0);
    EXPECT_FALSE(f.main.IsCountingDown());
    EXPECT_TRUE(f.main.countdownText->text.empty());
}

}  // namespace
