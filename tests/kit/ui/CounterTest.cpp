// The kit's counter: a new value is counted to on screen, never past it, and the icon settles.
#include <gtest/gtest.h>

#include "engine/ui/TextLabel.h"
#include "kit/ui/Counter.h"
#include "tests/kit/ui/UiKitFixture.h"

using engine::Vec2;
using swingshot::ui::Counter;
using swingshot::ui::Place;

namespace {

// Follows a counter frame by frame as its number moves from the shown value to a new one.
// SetValue() starts a count that later frames carry out, whereas ShowValue() puts the number up at
// once and ends a running count. SetUp() shows 100 first to give the tests a known start, and
// CountedNumbers() drives the frames and collects what they show.
struct CounterFixture : kit_testing::UiKitTest {
    Counter* coins = nullptr;
    void SetUp() override {
        UiKitTest::SetUp();
        coins = &Counter::Build(*canvas, "Coins", Place::At(Vec2(0.5f), Vec2(0), Vec2(140, 56)),
                                swingshot::ui::CounterLook::Coins());
        coins->ShowValue(100);
    }
    engine::Transform& icon() { return Child(coins->gameObject(), "Icon").transform(); }
    /// Runs frames until the count ends, checking every shown number on the way.
    std::vector<int> CountedNumbers() {
        std::vector<int> seen;
        // The cap of 600 frames, ten seconds at 60 a second, ends the loop if a count never
        // finishes.
        for (int frame = 0; coins->counting() && frame < 600; ++frame) {
            t.Frame();
            seen.push_back(coins->shownValue());
            EXPECT_EQ(coins->label().text, std::to_string(coins->shownValue()));
        }
        return seen;
    }
};

TEST_F(CounterFixture, ARewardCountsUpStepByStepAndLandsOnTheValue) {
    coins->SetValue(350);
    EXPECT_EQ(coins->shownValue(), 100) << "nothing jumps before the count starts";
    const std::vector<int> seen = CountedNumbers();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.front(), 350);
    EXPECT_EQ(seen.back(), 350);
    // 0.6 * 60 = 36 frames, so the bounds of 20 and 45 leave room on either side.
    EXPECT_GT(seen.size(), 20u) << "about 0.6 s at 60 frames a second";
    EXPECT_LT(seen.size(), 45u);
    EXPECT_EQ(icon().localScale(), engine::Vec3(1));
}

TEST_F(CounterFixture, SpendingCountsDownAndANewValueMidwayCountsOnFromWhatShows) {
    coins->SetValue(0);
    t.Frame(10);
    const int midway = coins->shownValue();
    EXPECT_LT(midway, 100);
    EXPECT_GT(midway, 0);
    coins->SetValue(500);
    t.Frame();
    EXPECT_GE(coins->shownValue(), midway) << "the count turns round from the number on screen";
    const std::vector<int> seen = CountedNumbers();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(coins->shownValue(), 500);
}

TEST_F(CounterFixture, ShowValueIsImmediate) {
    coins->SetValue(900);
    t.Frame(3);
    coins->ShowValue(7);
    EXPECT_FALSE(coins->counting());
    EXPECT_EQ(coins->label().text, "7");
    // Sixty frames outlast the 0.6 s or so of a count, so one left running would have changed the
    // label by then.
    t.Frame(60);
    EXPECT_EQ(coins->label().text, "7");
    EXPECT_EQ(icon().localScale(), engine::Vec3(1));
}

}  // namespace
