/*
 * Checks HSV conversion and the player colour component built around it. The plain conversion
 * tests need no engine; the fixture gives the component tests a fresh engine and a known
 * three-colour table. The lifetime tests cover the static Instance, which is set by the first
 * component, kept through a scene load and cleared on destruction. Hue is in degrees for
 * ColorHelpers but a fraction of a turn for the Colors adjustments, so values cannot be passed
 * between them unconverted.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/loop/Engine.h"
#include "kit/ColorHelpers.h"
#include "kit/Colors.h"
#include "support/TestEngine.h"

using engine::Color;
using swingshot::ColorHelpers;
using swingshot::Colors;
using testing_support::TestEngine;

namespace {

// The tolerance absorbs rounding in the conversion. Alpha is compared too, so a lost or
// carried-over alpha fails.
void ExpectColorNear(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

class ColorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The third colour is half transparent so that tests can tell whether alpha was kept or
        // replaced.
        colors.playerColors = {Color(1, 0, 0), Color(0, 0.5f, 1), Color(0.2f, 0.8f, 0.2f, 0.5f)};
    }

    // Declared before colors, whose initialiser creates its object through this engine.
    TestEngine t;
    Colors& colors = t.Create("Colors").AddComponent<Colors>();
};

}  // namespace

// A hue is wrapped into one turn and split into 60-degree sectors: 30 is halfway through the
// first, giving (1, 0.5, 0), and 480 wraps to 120, green. Adding 360 to -1e-8 rounds to exactly
// 360 in float, so wrapping alone can still yield a full turn, which must be red.
TEST(ColorHelpers, HueInDegreesAroundTheWheel) {
    struct Case {
        float h, s, v;
        Color expected;
        const char* what;
    };
    const Case cases[] = {
        {0, 1, 1, Color(1, 0, 0), "red"},
        {30, 1, 1, Color(1, 0.5f, 0), "orange"},
        {60, 1, 1, Color(1, 1, 0), "yellow"},
        {120, 1, 1, Color(0, 1, 0), "green"},
        {480, 1, 1, Color(0, 1, 0), "green, one turn up"},
        {-240, 1, 1, Color(0, 1, 0), "green, from below zero"},
        {180, 0.5f, 1, Color(0.5f, 1, 1), "pale cyan"},
        {240, 1, 0.5f, Color(0, 0, 0.5f), "dark blue"},
        {300, 1, 1, Color(1, 0, 1), "magenta"},
        {330, 1, 1, Color(1, 0, 0.5f), "last sector"},
        {360, 1, 1, Color(1, 0, 0), "a full turn is red"},
        {-1e-8f, 1, 1, Color(1, 0, 0), "rounds up to 360"},
        {90, 0, 0.3f, Color(0.3f, 0.3f, 0.3f), "no saturation: grey"},
        {90, -1, 0.3f, Color(0.3f, 0.3f, 0.3f), "negative saturation: grey"},
        {90, 1, 0, Color(0, 0, 0), "no value: black"},
        {90, 0, -2, Color(0, 0, 0), "negative value: black"},
    };
    for (const Case& c : cases) {
        ExpectColorNear(ColorHelpers::HsvToColor(c.h, c.s, c.v), c.expected, c.what);
        // The -1 values are outside the valid range, so an output left unwritten is caught.
        float r = -1, g = -1, b = -1;
        ColorHelpers::HsvToRgb(c.h, c.s, c.v, r, g, b);
        ExpectColorNear(Color(r, g, b), c.expected, c.what);
    }
    // Exact equality, without the tolerance used above: a whole extra turn must change nothing.
    EXPECT_EQ(ColorHelpers::HsvToColor(360 + 120, 1, 1), ColorHelpers::HsvToColor(120, 1, 1));
}

// 1e30 is far beyond any integer type, so a wrap that goes through an integer cast would fail.
// Only the channel range is checked, as no particular colour is expected.
TEST(ColorHelpers, HugeHuesWrapAndNonFiniteHuesAreRejected) {
    const Color c = ColorHelpers::HsvToColor(1e30f, 1, 1);
    for (float channel : {c.r, c.g, c.b}) {
        EXPECT_GE(channel, 0.0f);
        EXPECT_LE(channel, 1.0f);
    }
    EXPECT_THROW(ColorHelpers::HsvToColor(std::numeric_limits<float>::quiet_NaN(), 1, 1),
                 std::invalid_argument);
    EXPECT_THROW(ColorHelpers::HsvToColor(std::numeric_limits<float>::infinity(), 1, 1),
                 std::invalid_argument);
}

// The table has indices 0 to 2; 3 is the first one past the end. White is returned even by the
// adjusting variants, without the adjustment applied. Alpha is kept in a plain lookup.
TEST_F(ColorsTest, PlayerColorsOutsideTheTableAreWhite) {
    EXPECT_EQ(colors.GetPlayerColor(0), Color(1, 0, 0));
    EXPECT_EQ(colors.GetPlayerColor(2), Color(0.2f, 0.8f, 0.2f, 0.5f));
    for (int index : {-1, 3, 1000}) {
        EXPECT_EQ(colors.GetPlayerColor(index), Color::White()) << index;
        EXPECT_EQ(colors.GetPlayerColorAdjustedSaturation(index, 0.2f), Color::White()) << index;
        EXPECT_EQ(colors.GetPlayerColorAdjustedValue(index, 0.2f), Color::White()) << index;
    }
}

TEST_F(ColorsTest, AdjustmentsReplaceOneChannelAndMakeTheColourOpaque) {
    const Color halfGreen(0.2f, 0.8f, 0.2f, 0.5f);  // hue 1/3, saturation 0.75, value 0.8
    // The largest channel stays at value 0.8 and the smallest becomes 0.8 * (1 - 0.5) = 0.4.
    // Lowering value to 0.4 instead keeps saturation 0.75, so the smallest is 0.4 * 0.25 = 0.1.
    ExpectColorNear(Colors::GetColorAdjustedSaturation(halfGreen, 0.5f), Color(0.4f, 0.8f, 0.4f),
                    "saturation");
    ExpectColorNear(Colors::GetColorAdjustedValue(halfGreen, 0.4f), Color(0.1f, 0.4f, 0.1f), "value");
    ExpectColorNear(Colors::GetColorAdjustedHue(halfGreen, 0.0f), Color(0.8f, 0.2f, 0.2f), "hue");
    ExpectColorNear(Colors::GetColorAdjustedHue(halfGreen, 2.0f / 3.0f), Color(0.2f, 0.2f, 0.8f), "hue");
    // Grey has no hue of its own, so raising its saturation turns it red.
    ExpectColorNear(Colors::GetColorAdjustedSaturation(Color(0.5f, 0.5f, 0.5f, 0.1f), 1.0f),
                    Color(0.5f, 0, 0), "grey has hue 0");

    ExpectColorNear(colors.GetPlayerColorAdjustedSaturation(2, 0.5f), Color(0.4f, 0.8f, 0.4f),
                    "player saturation");
    ExpectColorNear(colors.GetPlayerColorAdjustedValue(1, 0.5f), Color(0, 0.25f, 0.5f), "player value");
    EXPECT_THROW(Colors::GetColorAdjustedHue(halfGreen, std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
}

TEST_F(ColorsTest, FirstCopyStaysAndLaterCopiesRemoveThemselves) {
    EXPECT_EQ(Colors::Instance, &colors);
    t.engine().scenes().Register("Next", [](engine::Scene& scene) {
        // Black differs from the first copy's red, so the lookup below shows which table is in
        // use.
        scene.CreateObject("More colours").AddComponent<Colors>().playerColors = {Color(0, 0, 0)};
    });
    t.engine().scenes().LoadScene("Next");
    // Frames are needed for the scene to load and the extra component to be removed.
    t.Frame(2);
    EXPECT_EQ(Colors::Instance, &colors);
    EXPECT_EQ(colors.GetPlayerColor(0), Color(1, 0, 0));
    engine::GameObject* second = t.engine().Find("More colours");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Colors>(), nullptr);  // the component goes, its object stays
    EXPECT_EQ(t.engine().FindObjectsOfType<Colors>().size(), 1u);
}

// Instance is static and outlives the engine, so it must not keep pointing at a destroyed
// component.
TEST(ColorsLifetime, DestroyedInstanceIsCleared) {
    TestEngine t;
    Colors& colors = t.Create("Colors").AddComponent<Colors>();
    engine::Destroy(&colors);
    t.Frame();
    EXPECT_EQ(Colors::Instance, nullptr);
}
