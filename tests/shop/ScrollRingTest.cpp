// The carousel's motion: a turn by hand, the coast after a flick, the settle on the nearest item.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "shop/ScrollRing.h"
#include "shop/ScrollRingItem.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {
// Passed to every step by hand, so the coast and the settle take the same number of ticks in each
// run.
constexpr float kTick = 1.0f / 60.0f;

/// A ring of six plain items 30° apart, advanced one tick a frame.
struct Ring {
    testing_support::TestEngine t;
    ScrollRing* ring = nullptr;

    Ring() {
        ring = &t.Create("Ring").AddComponent<ScrollRing>();
        ring->angleSpacing = 30;
        for (int i = 0; i < 6; ++i) {
            ScrollRingItem& item = t.Create("Item" + std::to_string(i)).AddComponent<ScrollRingItem>();
            // Numbers start at 10 so that an item's own index cannot be mistaken for its place in
            // the ring: place 0 is item 10, and 0 is left to mean that no item is there.
            item.itemIndex = 10 + i;
            ring->AddItem(item);
        }
        t.Frame();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) t.engine().Step(kTick);
    }
    /// A finger takes the ring, turns it by `degrees` in `ticks` equal steps and lets go.
    void Swipe(float degrees, int ticks, int holdTicks = 0) {
        // Each Scroll comes between StartedTouching and StoppedTouching, with one tick after it,
        // so the turn is spread over time as a finger would do it. Swipe(12, 4) turns the ring 3°
        // per tick.
        ring->StartedTouching();
        for (int i = 0; i < ticks; ++i) {
            ring->Scroll(degrees / static_cast<float>(ticks));
            Ticks(1);
        }
        // Ticks with the finger down and no further turn let the measured touch speed die away
        // before release. With the default of zero the ring is let go while still moving.
        Ticks(holdTicks);
        ring->StoppedTouching();
    }
};

float Distance(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}
}  // namespace

TEST(ScrollRing, ItemsGoRoundTheRingAndTheFirstStandsInFront) {
    Ring r;
    // The ring has radius 0.9 at height 1, and the first item stands on -z.
    EXPECT_NEAR(r.ring->GetItemPosition(0).z, -0.9f, 1e-5f);
    EXPECT_NEAR(r.ring->GetItemPosition(0).y, 1.0f, 1e-5f);
    EXPECT_NEAR(r.ring->GetItemPosition(3).x, 0.9f, 1e-5f) << "the item at 90° stands on +x";
    EXPECT_EQ(r.ring->GetClosestItemIndex(), 10);
    // Six items use places 0 to 5. Places outside that range give a null item or a zero position.
    EXPECT_EQ(r.ring->GetItem(6), nullptr);
    EXPECT_EQ(r.ring->GetItemPosition(-1), engine::Vec3(0));
    EXPECT_EQ(r.ring->GetLastItemPosition(6), engine::Vec3(0));
}

TEST(ScrollRing, ATurnHeldStillSettlesOnTheNearestItem) {
    struct Case {
        const char* name;
        float turn;
        int front;
        float angle;
    };
    // With items 30° apart, a turn of 20 is nearer to 30 than to 0 and goes on to item 11. The six
    // items fill only 0 to 150°: a turn of -20 is 340, whose nearest item is the first, and -200
    // is 160, which falls back 10° to item 15.
    const Case cases[] = {
        {"a third of the spacing springs back", 10, 10, 0},
        {"two thirds go on to the next", 20, 11, 30},
        {"past two items", 50, 12, 60},
        {"backwards past the first wraps round to it", -20, 10, 0},
        {"backwards a long way", -200, 15, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ring r;
        // Held still for two seconds: no spin is left when the finger lifts.
        r.Swipe(c.turn, 10, 120);
        EXPECT_LT(std::abs(r.ring->lastTouchSpeed()), 0.01f);
        r.Ticks(120);
        EXPECT_EQ(r.ring->GetClosestItemIndex(), c.front);
        EXPECT_LT(Distance(r.ring->angle(), c.angle), 0.1f) << r.ring->angle();
        EXPECT_TRUE(r.ring->Settled());
    }
}

TEST(ScrollRing, AFlickCoastsOnAndSettlesFurther) {
    Ring r;
    // Released at 12°, which is nearer to 0 than to 30. Without the coast the ring would settle
    // back on item 10, so reaching item 11 depends on it.
    r.Swipe(12, 4);
    const float released = r.ring->angle();
    ASSERT_NEAR(released, 12, 1e-4f);
    EXPECT_GT(r.ring->lastTouchSpeed(), 0.8f);
    r.Ticks(5);
    EXPECT_GT(r.ring->angle(), released + 2) << "the ring turns on by itself";
    EXPECT_FALSE(r.ring->Settled());
    r.Ticks(180);
    EXPECT_TRUE(r.ring->Settled());
    EXPECT_EQ(r.ring->GetClosestItemIndex(), 11) << "the flick carried it past the item nearest at release";
    EXPECT_LT(Distance(r.ring->angle(), 30), 0.1f);
}

TEST(ScrollRing, ResetEmptiesTheRingAndTurnsItBack) {
    Ring r;
    r.Swipe(30, 3, 30);
    r.Ticks(120);
    // Makes sure the ring really stands away from zero, since otherwise the angle check after
    // Reset would prove nothing.
    ASSERT_GT(Distance(r.ring->angle(), 0), 1.0f);
    r.ring->Reset();
    EXPECT_TRUE(r.ring->GetItems().empty());
    EXPECT_EQ(r.ring->angle(), 0);
    EXPECT_EQ(r.ring->GetClosestItem(), nullptr);
    EXPECT_EQ(r.ring->GetClosestItemIndex(), 0);
    // The list is empty at once, but the objects themselves are only looked for after two more
    // ticks.
    r.Ticks(2);
    EXPECT_EQ(r.t.scene().Find("Item0"), nullptr) << "the figures are destroyed";
}

TEST(ScrollRing, ShowRaisesTheRingFiveMetresAndHideBringsItBack) {
    Ring r;
    const engine::Vec3 start = r.ring->startingPosition();
    r.ring->Show();
    r.t.Seconds(0.6f);
    EXPECT_NEAR(r.ring->transform().position().y, start.y + 5, 1e-3f);
    r.ring->Hide();
    r.t.Seconds(0.6f);
    EXPECT_NEAR(r.ring->transform().position().y, start.y, 1e-3f);
    r.ring->ShowInstant();
    // Checked with no frame in between, unlike Show and Hide, which are given 0.6 seconds to move.
    EXPECT_NEAR(r.ring->transform().position().y, start.y + 5, 1e-5f);
}
