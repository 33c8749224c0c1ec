// The kit's toggle, tab bar and progress bar: what a click does to them and what they refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kit/ui/ProgressBar.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/Toggle.h"
#include "tests/kit/ui/UiKitFixture.h"

using engine::Vec2;
using swingshot::ui::Place;

namespace {

using Controls = kit_testing::UiKitTest;

// Builds a toggle, a tab bar and a progress bar on the fixture's canvas and checks both their
// state and what the first two tell subscribers. Taps and direct calls such as SetOn() and
// Select() work on the same state, and subscribers hear of a change but not of a repeat. A bad tab
// index or a NaN is refused with an exception that leaves the earlier state standing, while a
// progress value outside 0 to 1 is clamped. TabFixture fills its bar with four tabs and records
// the selections.
TEST_F(Controls, AClickFlipsAToggleAndSettingTheSameStateSaysNothing) {
    auto& toggle =
        swingshot::ui::Toggle::Build(*canvas, "Sound", Place::At(Vec2(0.5f), Vec2(0), Vec2(100, 50)), true);
    std::vector<bool> changes;
    toggle.onChanged.Subscribe([&changes](bool on) { changes.push_back(on); });
    engine::GameObject& knob = Child(toggle.gameObject(), "Knob");
    const float knobOn = Centre(knob).x;
    t.Frame();
    Tap(Vec2(270, 480));
    EXPECT_FALSE(toggle.isOn());
    EXPECT_LT(Centre(knob).x, knobOn) << "off moves the knob to the left";
    // The toggle is already off, so this must stay silent; a notice here would make the recorded
    // list {false, false, true}.
    toggle.SetOn(false);
    Tap(Vec2(270, 480));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_FLOAT_EQ(Centre(knob).x, knobOn);
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

struct TabFixture : kit_testing::UiKitTest {
    swingshot::ui::TabBar* tabs = nullptr;
    std::vector<int> selections;
    void SetUp() override {
        UiKitTest::SetUp();
        tabs = &swingshot::ui::TabBar::Build(*canvas, "Tabs", Place::At(Vec2(0.5f), Vec2(0), Vec2(400, 60)),
                                             {"SHOP", "DECK", "PLAY", "SKINS"});
        // Subscribed after Build(), so the list starts empty though tab 0 is already selected.
        tabs->onSelected.Subscribe([this](int i) { selections.push_back(i); });
        t.Frame();
    }
};

TEST_F(TabFixture, AClickSelectsATabOnceAndTheSelectedOneStandsOut) {
    EXPECT_EQ(tabs->selected(), 0);
    Tap(Centre(tabs->tab(2).gameObject()));
    Tap(Centre(tabs->tab(2).gameObject()));
    EXPECT_EQ(tabs->selected(), 2);
    EXPECT_EQ(selections, (std::vector<int>{2}));
    const auto* chosen = tabs->tab(2).GetComponent<engine::Image>();
    const auto* other = tabs->tab(0).GetComponent<engine::Image>();
    EXPECT_NE(chosen->color.ToVec4(), other->color.ToVec4());
    // Tab 0 was selected at first and tab 1 never was, so equal colours show that losing the
    // selection restores the plain look.
    EXPECT_EQ(other->color.ToVec4(), tabs->tab(1).GetComponent<engine::Image>()->color.ToVec4());
}

TEST_F(TabFixture, AnIndexThatIsNoTabIsRefusedAndChangesNothing) {
    // Index 3 is the last valid one, next to the refused 4, and differs from the starting 0, so a
    // refusal that reset the bar would be noticed.
    tabs->Select(3);
    for (int bad : {-1, 4, 100}) {
        EXPECT_THROW(tabs->Select(bad), std::out_of_range) << bad;
        EXPECT_THROW(tabs->tab(bad), std::out_of_range) << bad;
    }
    EXPECT_EQ(tabs->selected(), 3);
    EXPECT_EQ(selections, (std::vector<int>{3}));
}

TEST_F(Controls, ATabBarNeedsTabs) {
    EXPECT_THROW(swingshot::ui::TabBar::Build(*canvas, "Tabs", Place::Fill(), {}), std::invalid_argument);
}

// The name becomes part of the generated test's name, so it must be unique and free of spaces and
// punctuation.
struct ProgressCase {
    const char* name;
    float value;
    float shown;
};

class ProgressClamp : public kit_testing::UiKitTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressClamp, TheFillShowsTheValueKeptToZeroToOne) {
    auto& bar =
        swingshot::ui::ProgressBar::Build(*canvas, "Bar", Place::At(Vec2(0.5f), Vec2(0), Vec2(300, 20)),
                                          engine::Color::White(), engine::Color::Black());
    bar.SetValue(GetParam().value);
    EXPECT_FLOAT_EQ(bar.value(), GetParam().shown);
    EXPECT_FLOAT_EQ(bar.fill().fillAmount, GetParam().shown);
}

// Infinity still compares with 0 and 1, so it clamps like any other number: +inf to 1 and -inf to
// 0.
constexpr float kInf = std::numeric_limits<float>::infinity();
INSTANTIATE_TEST_SUITE_P(Values, ProgressClamp,
                         ::testing::Values(ProgressCase{"BelowZero", -0.5f, 0}, ProgressCase{"Zero", 0, 0},
                                           ProgressCase{"Part", 0.4f, 0.4f}, ProgressCase{"Full", 1, 1},
                                           ProgressCase{"PastTheGoal", 7, 1},
                                           ProgressCase{"Infinite", kInf, 1},
                                           ProgressCase{"MinusInfinite", -kInf, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Controls, AProgressBarRefusesAValueThatIsNotANumber) {
    auto& bar =
        swingshot::ui::ProgressBar::Build(*canvas, "Bar", Place::At(Vec2(0.5f), Vec2(0), Vec2(300, 20)),
                                          engine::Color::White(), engine::Color::Black());
    // A known value goes in first, to show that the refused one does not replace it. NaN is
    // neither below 0 nor above 1, so it has no nearest end to be clamped to.
    bar.SetValue(0.3f);
    EXPECT_THROW(bar.SetValue(std::nanf("")), std::invalid_argument);
    EXPECT_FLOAT_EQ(bar.value(), 0.3f);
}

}  // namespace
