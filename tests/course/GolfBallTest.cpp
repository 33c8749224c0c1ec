/*
 * Tests how a ball's shot ends and what it scores. The score tests use BallFixture, which fills in
 * the ball's rings by hand and calls Stop directly, so no flight is needed. The physics tests use
 * DropFixture, where a ball falls under gravity onto a flat ground and meets real trigger volumes.
 * In both, a shot starts with Hit, and the points go to the player that owns the ball. The last
 * test covers the size of the marker.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "match/MiniMatch.h"

using namespace match_test;

namespace {

/// A golfer's ball on the mini course, and rings made on demand for scoring.
struct BallFixture {
    MiniMatch m;
    PlayerController& player = *m.golfers[1];
    GolfBall& ball = *player.golfBall;

    GreenArea& Ring(int points, int priority, const char* name = "Ring") {
        GreenArea& area = m.t.Create(name).AddComponent<GreenArea>();
        area.points = points;
        area.priority = priority;
        return area;
    }
    /// One shot that comes to rest inside `ring` (or outside every ring).
    void ShotInto(GreenArea* ring) {
        // The order matters: the ball is reset and struck first, then given its rings, and Stop
        // scores whatever the list holds at that moment.
        ball.MoveBackToTeeOff();
        ball.Hit(Vec3(0), 0);
        // Clearing the list drops rings left from the previous shot, so the given ring is the sole
        // one counted.
        ball.currentGreenAreas.clear();
        if (ring) ball.currentGreenAreas.emplace_back(ring);
        ball.Stop();
    }
};

TEST(GolfBallScore, ThirdShotOfTwentyInARowCountsDoubleAndNineteenBreaksTheCombo) {
    BallFixture f;
    GreenArea& twenty = f.Ring(20, 1);
    GreenArea& nineteen = f.Ring(19, 1);
    std::vector<int> added;
    // The combo grows to 3 over the first three shots, so the third 20 pays 40. The 19 breaks it,
    // and the last 20 starts again at 1 and pays 20.
    for (GreenArea* ring : {&twenty, &twenty, &twenty, &nineteen, &twenty}) {
        const int before = f.player.points;
        f.ShotInto(ring);
        added.push_back(f.player.points - before);
        EXPECT_EQ(f.ball.GetPoints(), ring->points);  // the text shows the undoubled value
    }
    EXPECT_EQ(added, (std::vector<int>{20, 20, 40, 19, 20}));
    EXPECT_EQ(f.ball.GetCombo(), 1);
}

TEST(GolfBallScore, ComboTrailShowsFromTheThirdShotAndAShotOutsideEveryRingBreaksIt) {
    BallFixture f;
    GreenArea& twenty = f.Ring(20, 1);
    engine::GameObject& plain = f.m.t.Create("Trail0");
    engine::GameObject& combo = f.m.t.Create("Trail1");
    // The trails are picked by index: the first is the plain one and the second is shown during a
    // combo.
    f.ball.trails = {&plain, &combo};
    for (int i = 0; i < 3; ++i) f.ShotInto(&twenty);
    EXPECT_TRUE(combo.activeSelf());
    EXPECT_FALSE(plain.activeSelf());
    // A null ring leaves the list empty, which stands for a ball at rest outside every ring.
    f.ShotInto(nullptr);
    EXPECT_EQ(f.ball.GetPoints(), 0);
    EXPECT_EQ(f.ball.GetCombo(), 0);
    EXPECT_FALSE(combo.activeSelf());
}

struct PriorityCase {
    const char* name;
    std::vector<int> priorities;  // in order of entry
    // An index into priorities. For {1, 3, 3} it is 1, the earlier of the two equal best.
    int expectedIndex;            // -1: none
};

TEST(GolfBallScore, BestRingIsTheHighestPriorityAndAmongEqualsTheFirstEntered) {
    const std::vector<PriorityCase> cases = {
        {"none", {}, -1},
        {"equal priorities: first entered", {1, 1}, 0},
        {"higher entered second", {1, 2}, 1},
        {"higher entered first", {2, 1}, 0},
        {"two equal best after a lower one", {1, 3, 3}, 1},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps the rings of one out of the next.
        BallFixture f;
        std::vector<GreenArea*> rings;
        for (int p : c.priorities) {
            rings.push_back(&f.Ring(10 * p, p));
            f.ball.currentGreenAreas.emplace_back(rings.back());
        }
        GreenArea* best = f.ball.GetHighestPriorityGreenArea();
        EXPECT_EQ(best, c.expectedIndex < 0 ? nullptr : rings[static_cast<size_t>(c.expectedIndex)])
            << c.name;
    }
}

TEST(GolfBallScore, HolePassedOnTheWayScoresThePinInRedEvenWhenTheBallRestsInARing) {
    BallFixture f;
    Pin& pin = f.m.t.Create("Pin").AddComponent<Pin>();
    pin.holeInHolePoints = 150;
    engine::GameObject& hole = f.m.t.Create("Hole");
    // The hole is a child of the pin, while the points are set on the pin itself.
    hole.transform().SetParent(&pin.transform(), false);
    hole.tag = "Hole";
    auto& trigger = hole.AddComponent<engine::SphereCollider>();
    trigger.SetTrigger(true);
    f.ball.MoveBackToTeeOff();
    f.ball.Hit(Vec3(0), 0);
    // The trigger is entered by hand after Hit, so the pass through the hole belongs to this shot.
    f.ball.OnTriggerEnter(trigger);
    // A ring worth 50 is also present when the ball stops, so a result of 150 shows that the hole
    // takes precedence.
    f.ball.currentGreenAreas.emplace_back(&f.Ring(50, 3));
    const int before = f.player.points;
    f.ball.Stop();
    EXPECT_EQ(f.ball.GetPoints(), 150);
    EXPECT_EQ(f.ball.pointsColor, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(f.player.points - before, 150);
}

/// Real physics: balls dropped onto a flat ground inside volumes of their own.
struct DropFixture {
    testing_support::TestEngine t;
    GolfBall* ball = nullptr;
    PlayerController* player = nullptr;

    DropFixture() {
        engine::PhysicsWorld::Of(t.scene()).SetGravity(Vec3(0, -9.81f, 0));
        engine::GameObject& ground = t.Create("Ground");
        // The box is 1 high and centred at 0.5, so its top is at y = 1, the height at which the
        // tests centre their volumes.
        ground.transform().SetPosition(Vec3(0, 0.5f, 0));
        ground.AddComponent<engine::BoxCollider>().SetSize(Vec3(50, 1, 50));
        ball = &MakeBall(t.scene(), "Ball", Vec3(0, 1.5f, 0));
        player = &t.Create("Golfer").AddComponent<PlayerController>();
        // The ball must be linked to its golfer before the shot, since the tests read the points
        // from this player.
        player->golfBall = ball;
        t.Frame();
    }
    engine::SphereCollider& Volume(const char* tag, const Vec3& at, float radius) {
        engine::GameObject& o = t.Create(tag);
        o.tag = tag;
        o.transform().SetPosition(at);
        auto& c = o.AddComponent<engine::SphereCollider>();
        c.SetRadius(radius);
        c.SetTrigger(true);
        return c;
    }
    void DropAndWait(float seconds = 5) {
        // A zero velocity leaves gravity to do the work, so the ball drops straight down.
        ball->Hit(Vec3(0), 0);
        // The time limit keeps a ball that never stops from hanging the test; the caller then
        // checks how the shot ended.
        const double end = t.engine().clock().time + seconds;
        while (!ball->HasStopped() && t.engine().clock().time < end) t.Frame();
    }
};

TEST(GolfBallPhysicsWorld, BallRestingInsideRingsOfPriorityOneAndTwoScoresTheSecond) {
    DropFixture f;
    for (int p : {2, 1}) {
        // The centres are at x = 0.6 and 0.3 with a radius of 3, so a ball resting near x = 0 is
        // inside both.
        engine::SphereCollider& v = f.Volume("GreenArea", Vec3(0.3f * p, 1, 0), 3);
        GreenArea& area = v.gameObject().AddComponent<GreenArea>();
        area.points = 10 * p;
        area.priority = p;
    }
    f.DropAndWait();
    ASSERT_TRUE(f.ball->stopped);
    EXPECT_EQ(f.ball->currentGreenAreas.size(), 2u);
    EXPECT_EQ(f.ball->GetPoints(), 20);
    EXPECT_EQ(f.player->points, 20);
}

TEST(GolfBallPhysicsWorld, WaterEndsTheShotWithoutPointsAndLeavesTheComboAlone) {
    DropFixture f;
    // The sphere reaches from y = 0.4 to 1.6, so a ball dropped from 3 starts above it and enters
    // it on the way down.
    f.Volume("Water", Vec3(0, 1, 0), 0.6f);
    f.ball->transform().SetPosition(Vec3(0, 3, 0));  // clear of the water when struck
    f.ball->combo = 2;
    f.DropAndWait();
    EXPECT_TRUE(f.ball->hitWater);
    EXPECT_TRUE(f.ball->HasStopped());
    // Water ends the shot for HasStopped without setting the stopped flag, so code that waits for
    // the end of a shot must ask HasStopped.
    EXPECT_FALSE(f.ball->stopped);
    // The freeze comes a moment after the water is hit, so the body is checked after a short wait.
    f.t.Seconds(0.1f);
    EXPECT_TRUE(f.ball->rb->isKinematic());
    EXPECT_EQ(f.ball->GetPosition(), f.ball->hitWaterPos);
    EXPECT_EQ(f.player->points, 0);
    EXPECT_EQ(f.ball->GetCombo(), 2);
}

TEST(GolfBallPhysicsWorld, WaterFreezeNeverCatchesTheNextShot) {
    DropFixture f;
    f.Volume("Water", Vec3(0, 1, 0), 0.6f);
    f.ball->transform().SetPosition(Vec3(0, 3, 0));
    f.DropAndWait();
    ASSERT_TRUE(f.ball->hitWater);
    // Reset and struck again before the delayed freeze is due.
    f.ball->MoveBackToTeeOff();
    // At x = 5 the ball is well outside the water's radius of 0.6, so a freeze seen now could come
    // only from the previous shot.
    f.ball->transform().SetPosition(Vec3(5, 3, 0));
    f.ball->Hit(Vec3(0, 2, 0), 0);
    // The same wait is long enough for the freeze to happen in the test before this one.
    f.t.Seconds(0.1f);
    EXPECT_FALSE(f.ball->rb->isKinematic());
}

TEST(GolfBallPhysicsWorld, BallFallingBelowTheCourseStopsFrozenWithNoPoints) {
    DropFixture f;
    f.ball->combo = 2;
    // The ground is 50 wide and centred on 0, so it ends at x = 25, and a ball at 40 has nothing
    // below it.
    f.ball->transform().SetPosition(Vec3(40, 3, 0));  // off the ground's edge
    f.ball->Hit(Vec3(10, 0, 0), 0);
    const double end = f.t.engine().clock().time + 5;
    while (!f.ball->stopped && f.t.engine().clock().time < end) f.t.Frame();
    ASSERT_TRUE(f.ball->stopped);
    EXPECT_LT(f.ball->transform().position().y, 0.0f);
    EXPECT_TRUE(f.ball->rb->isKinematic());
    EXPECT_EQ(f.ball->GetPoints(), 0);
    // Falling off the course breaks the combo of 2, whereas landing in water keeps it.
    EXPECT_EQ(f.ball->GetCombo(), 0);
}

TEST(GolfBallPhysicsWorld, NoStopBeforeTheFirstContactEvenWhenSlow) {
    DropFixture f;
    // Without gravity the ball drifts 0.1 units in the second and touches nothing, so low speed
    // alone must not end the shot.
    engine::PhysicsWorld::Of(f.t.scene()).SetGravity(Vec3(0));
    f.ball->transform().SetPosition(Vec3(0, 5, 0));
    f.ball->Hit(Vec3(0.1f, 0, 0), 0);
    f.t.Seconds(1.0f);
    EXPECT_FALSE(f.ball->stopped);
    EXPECT_FALSE(f.ball->collided);
}

TEST(GolfBallPhysicsWorld, HiddenBallShrinksAwayWithItsLabelHidden) {
    DropFixture f;
    engine::GameObject& pad = f.t.Create("Pad");
    // The ball starts under a pad so that the test can see Hide detach it.
    f.ball->transform().SetParent(&pad.transform(), true);
    f.ball->distanceText = &f.t.Create("Label").AddComponent<engine::TextLabel>();
    f.ball->Hide();
    f.t.Seconds(0.6f);
    EXPECT_EQ(f.ball->transform().parent(), nullptr);
    EXPECT_FALSE(f.ball->distanceText->gameObject().activeSelf());
    EXPECT_NEAR(f.ball->transform().localScale().x, 0.0f, 1e-4f);
}

TEST(GolfBallLooks, TheMarkerKeepsItsSizeOnScreenInAWindowAndIsLeftAloneHeadless) {
    for (const bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "in a window");
        testing_support::TestEngine t(1, {}, headless);
        GolfBall& ball = MakeBall(t.scene(), "Ball", Vec3(0));
        ball.highlight = &t.Create("Highlight");
        ball.highlight->transform().SetParent(&ball.transform(), false);
        engine::GameObject& camera = t.Create("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<engine::Camera>();
        camera.transform().SetPosition(Vec3(0, 0, 8));
        t.Frame(2);
        // The camera is 8 units from the ball, which gives 0.05 * 8^0.7, or about 0.214. Headless,
        // the marker keeps its initial scale of 1.
        const float expected = headless ? 1.0f : 0.05f * std::pow(8.0f, 0.7f);
        EXPECT_NEAR(ball.highlight->transform().localScale().x, expected, 1e-5f);
    }
}

}  // namespace
