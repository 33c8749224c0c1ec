#include <gtest/gtest.h>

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
    icon.transform().SetLocalScale(engine::Vec3(0));
    engine::GameObject& counter = t.Create("Counter");
    counter.transform().SetPosition(engine::Vec3(0, 50, 0));
    Trophy& trophy = icon.AddComponent<Trophy>();
    int arrived = 0;
    trophy.ShowAndMoveTo(counter.transform(), [&arrived] { ++arrived; });

    t.Seconds(0.6f);
    EXPECT_NEAR(icon.transform().localScale().x, 1.0f, 1e-3f);  // grown
    t.Seconds(0.8f);
    EXPECT_EQ(icon.transform().parent(), &box.transform()) << "still in its box while it waits";
    EXPECT_NEAR(icon.transform().position().x, 10.0f, 1e-3f);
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

}  // namespace
}  // namespace swingshot
