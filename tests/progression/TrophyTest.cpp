/*
 * Plays the trophy animation by stepping a test engine through time and looking at the icon
 * between steps. The icon grows in its box, waits, moves under the topmost parent and flies to the
 * target while shrinking, and the callback fires on arrival. One test uses plain transforms and
 * world positions, the other a canvas, where the goal is the middle of the target's rectangle.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "kit/ui/Layout.h"
#include "progression/Trophy.h"
#include "support/TestEngine.h"

namespace swingshot {
namespace {

TEST(Trophy, GrowsWaitsThenFliesToItsTargetShrinkingAndSaysWhenItArrived) {
    testing_support::TestEngine t;
    engine::GameObject& root = t.Create("Screen");
    engine::GameObject& box = t.scene().CreateObject("Box", root.transform());
    box.transform().SetPosition(engine::Vec3(10, 0, 0));
    engine::GameObject& icon = t.scene().CreateObject("Trophy", box.transform());
    // Starts invisible, so that reaching a scale of 1 shows the growth really ran.
    icon.transform().SetLocalScale(engine::Vec3(0));
    engine::GameObject& counter = t.Create("Counter");
    counter.transform().SetPosition(engine::Vec3(0, 50, 0));
    Trophy& trophy = icon.AddComponent<Trophy>();
    int arrived = 0;
    trophy.ShowAndMoveTo(counter.transform(), [&arrived] { ++arrived; });

    t.Seconds(0.6f);
    EXPECT_NEAR(icon.transform().localScale().x, 1.0f, 1e-3f);  // grown
    // 1.4 s have passed, and the flight starts only after 0.5 s of growing and 1 s of waiting.
    t.Seconds(0.8f);
    EXPECT_EQ(icon.transform().parent(), &box.transform()) << "still in its box while it waits";
    EXPECT_NEAR(icon.transform().position().x, 10.0f, 1e-3f);
    // Now at 2.1 s, about 0.6 s into the flight: the icon has left its box but the callback must
    // not have fired.
    t.Seconds(0.7f);  // half-way through the flight
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(icon.transform().parent(), &root.transform()) << "out of its box, under the topmost parent";
    EXPECT_GT(icon.transform().position().y, 5.0f);
    EXPECT_LT(icon.transform().localScale().x, 0.9f);
    t.Seconds(0.6f);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(icon.transform().position().y, 50.0f, 1e-3f);
    EXPECT_NEAR(icon.transform().localScale().x, 0.0f, 1e-3f);
}

TEST(Trophy, OnACanvasFliesOutOfItsBoxToTheCentreOfTheTargetsRectangle) {
    using engine::Vec2;
    using ui::Place;
    testing_support::TestEngine t;
    engine::Transform& top = ui::Canvas(t.scene(), "Screen").transform();
    engine::GameObject& box = ui::Rect(top, "Box", Place::At(Vec2(0.5f), Vec2(0, 200), Vec2(300, 200)));
    engine::GameObject& icon = ui::Rect(box.transform(), "Trophy", Place::At(Vec2(0.5f), Vec2(40, 0), Vec2(100, 100)));
    icon.transform().SetLocalScale(engine::Vec3(0));
    // Anchored at a corner with its pivot off centre: the flight must aim at the middle anyway.
    engine::GameObject& counter =
        ui::Rect(top, "Counter", Place::At(Vec2(0, 0), Vec2(30, 40), Vec2(160, 50), Vec2(0, 0)));
    Trophy& trophy = icon.AddComponent<Trophy>();
    int arrived = 0;
    trophy.ShowAndMoveTo(counter.transform(), [&arrived] { ++arrived; });
    auto* rect = icon.GetComponent<engine::RectTransform>();
    // Gives the icon's pivot in canvas space, which stays comparable when the icon changes parent.
    // The final 1 makes the vector a point, so the translation applies.
    const auto canvasPivot = [rect] { return Vec2(rect->LocalToCanvas() * engine::Vec4(0, 0, 0, 1)); };
    // Read before any time passes, while the icon still sits in its box.
    const Vec2 start = canvasPivot();

    t.Seconds(1.5f);  // grown (0.5 s) and waited (1 s): the flight is starting
    t.Seconds(0.5f);  // half-way
    EXPECT_EQ(icon.transform().parent(), &top) << "out of its box, straight under the canvas";
    const Vec2 half = canvasPivot();
    // The counter's lower left corner is at (30, 40) and it measures 160 by 50, so its middle is
    // (110, 65). Aiming at the pivot would end at the corner instead.
    const Vec2 target(30 + 80, 40 + 25);
    EXPECT_NEAR(half.x, (start.x + target.x) / 2, 12.0f);
    EXPECT_NEAR(half.y, (start.y + target.y) / 2, 12.0f);
    EXPECT_EQ(arrived, 0);
    t.Seconds(0.6f);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(canvasPivot().x, target.x, 0.01f);
    EXPECT_NEAR(canvasPivot().y, target.y, 0.01f);
    EXPECT_NEAR(icon.transform().localScale().x, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace swingshot
