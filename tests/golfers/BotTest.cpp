/*
 * Checks how a bot draws a target, works out a 45° launch, spoils it by an amount set by its
 * difficulty, and strikes. The shot tests call UpdateBot by hand on one golfer of a small match
 * and steer it through the controller's state, the stored target and the shoot time; a pin
 * position of zero stands for no target. The rule tests feed fixed numbers to the free functions
 * for difficulty and aim point. Random error is judged by its bounds and frequency, not by single
 * values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "golfers/BotGolfer.h"
#include "golfers/BotRules.h"
#include "kit/MatchContent.h"
#include "match/MiniMatch.h"

using namespace match_test;

namespace {

/// A bot facing +z in a Shooting round of the mini match.
struct BotFixture {
    // Must stay ahead of the two references: members are initialised in declaration order, and
    // both refer into the match.
    MiniMatch m;
    PlayerController& bot;
    BotGolfer& brain;

    explicit BotFixture(MiniMatchOptions o = {}) : m(o), bot(*m.golfers[1]), brain(bot.bot()) {
        m.StartShooting();
        bot.isBot = true;
        bot.transform().SetForward(Vec3(0, 0, 1));
    }
    /// One shot at a chosen target velocity; returns the struck velocity and curve.
    std::pair<Vec3, float> Shoot(const Vec3& perfect) {
        // The previous shot left the state at TakingShot, so a repeated call has to put it back.
        // The non-zero target makes UpdateBot use the given velocity, and a shoot time of -1 has
        // already passed, so one update strikes.
        bot.state = PlayerController::State::Aiming;
        brain.SetTarget(Vec3(0, 1, 20), perfect);
        brain.SetShootTime(-1);
        brain.UpdateBot();
        EXPECT_EQ(bot.state, PlayerController::State::TakingShot);
        EXPECT_EQ(brain.pinPosition(), Vec3(0));  // a new target next time
        return {bot.shotVelocity, bot.percent};
    }
};

// At difficulty 0.45, d is 0.55: an ordinary shot may be off by 0.25 * 0.55 = 0.1375 in speed and
// 0.55 in curve, and about 0.35 * 0.55 = 19% of the shots are mishits. At 0.88 the same figures
// are 0.03, 0.12 and 4.2%.
TEST(BotShot, ErrorStaysWithinItsBoundsAndMishitsAreExactAndAsFrequentAsTheDifficultySays) {
    for (float difficulty : {0.88f, 0.45f}) {
        BotFixture f;
        f.brain.SetDifficulty(difficulty);
        const float d = 1 - difficulty;
        const Vec3 perfect(0, 10, 10);
        const int shots = 4000;
        int mishits = 0;
        for (int i = 0; i < shots; ++i) {
            const auto [v, curve] = f.Shoot(perfect);
            const float ratio = glm::length(v) / glm::length(perfect);
            // The speed ratio alone tells a mishit apart: the largest ordinary error, 0.1375,
            // stops short of both 0.85 and 1.15.
            const bool mishit = std::fabs(ratio - 0.85f) < 1e-4f || std::fabs(ratio - 1.15f) < 1e-4f;
            if (mishit) {
                ++mishits;
                EXPECT_EQ(std::fabs(curve), 0.5f);
            } else {
                ASSERT_LE(std::fabs(ratio - 1), 0.25f * d + 1e-5f) << difficulty;
                ASSERT_LE(std::fabs(curve), d + 1e-6f) << difficulty;
            }
            // The shot leaves along the facing direction whatever the error.
            EXPECT_NEAR(v.x, 0.0f, 1e-4f);
        }
        const float rate = static_cast<float>(mishits) / shots;
        EXPECT_NEAR(rate, 0.35f * d, 0.02f) << difficulty;
    }
}

TEST(BotShot, DifficultyFollowsTheProfilesWins) {
    struct Case {
        int wins;
        float low, high;
    };
    // Each range is the centre for the wins plus or minus 0.08: 2 wins give 0.55 + 2 * 0.08 =
    // 0.71, hence 0.63 to 0.79.
    for (const Case c :
         {Case{0, 0.47f, 0.63f}, Case{2, 0.63f, 0.79f}, Case{4, 0.72f, 0.88f}, Case{20, 0.72f, 0.88f}}) {
        MiniMatchOptions o;
        o.golfers = 6;
        o.wins = c.wins;
        MiniMatch m(o);
        for (auto* p : m.golfers) {
            EXPECT_GE(p->bot().botDifficulty(), c.low - 1e-5f) << c.wins;
            EXPECT_LE(p->bot().botDifficulty(), c.high + 1e-5f) << c.wins;
        }
    }
}

TEST(BotRules, DifficultyClimbsWithWinsUpToItsCapAndTheDrawStaysInsideTheBounds) {
    const BotTuning::Difficulty t = MatchContent::Default().bot.difficulty;
    struct Case {
        int wins;
        float draw, expected;
    };
    // A fourth win would bring 0.87 and is held at 0.8. The draw is added after that cap, so 50
    // wins can still end at 0.88.
    for (const Case c : {Case{0, 0, 0.55f}, Case{0, -0.08f, 0.47f}, Case{2, 0.08f, 0.79f}, Case{3, 0, 0.79f},
                         Case{4, 0, 0.8f}, Case{50, 0.08f, 0.88f}, Case{50, -0.08f, 0.72f}}) {
        EXPECT_NEAR(BotDifficultyForWins(c.wins, c.draw, t), c.expected, 1e-6f) << c.wins << " wins, draw " << c.draw;
    }
    // The outer clamp holds whatever the data's jitter.
    EXPECT_EQ(BotDifficultyForWins(0, -1.0f, t), t.min);
    EXPECT_EQ(BotDifficultyForWins(50, 1.0f, t), t.max);
}

TEST(BotRules, AimPointLiesShortOfThePinOnTheLevelLineFromTheGolfer) {
    const Vec3 golfer(0, 2, 0), pin(30, 10, 40);
    const Vec3 aim = AimPointShortOfPin(golfer, pin, 4);
    EXPECT_NEAR(aim.y, pin.y, 1e-5f);
    // Four times the level part of the unit direction: a pin above the golfer is aimed at closer.
    const Vec3 n = glm::normalize(pin - golfer);
    // The offset to the pin is (30, 8, 40), 50 long on the level and 50.64 straight, so the aim
    // point lies 4 * 50 / 50.64 = 3.95 short.
    EXPECT_NEAR(glm::length(Vec3(pin.x - aim.x, 0, pin.z - aim.z)), 4.0f * std::hypot(n.x, n.z), 1e-4f);
    EXPECT_NEAR((pin.x - aim.x) * (pin.z - golfer.z), (pin.z - aim.z) * (pin.x - golfer.x), 1e-3f);
}

/// Where the closed-form flight of `v` from `o` comes back down to the height of `p`.
float LandingDistance(const Vec3& v, const Vec3& o, const Vec3& p, float g) {
    const float dy = p.y - o.y;
    // g is negative, so subtracting the root gives the later crossing, on the way down: v.y = 10,
    // g = -10 and dy = 0 give (-10 - 10) / -10 = 2. The root is real only if the flight climbs as
    // high as p.
    const float t = (-v.y - std::sqrt(v.y * v.y + 2 * g * dy)) / g;
    return std::sqrt(v.x * v.x + v.z * v.z) * t;
}

TEST(BotShot, FortyFiveDegreeLaunchReachesTheTargetsHeightAtItsStraightLineDistance) {
    BotFixture f;
    const float g = engine::Physics::gravity().y;
    const Vec3 o = f.bot.transform().position();
    for (const Vec3 offset :
         {Vec3(0, 0, 10), Vec3(0, 0, 40), Vec3(15, 0, 20), Vec3(-8, 3, 25), Vec3(5, -2, 30)}) {
        const Vec3 p = o + offset;
        const Vec3 v = f.brain.SetShotPoint(p);
        const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
        EXPECT_NEAR(v.y, horizontal, 1e-3f * horizontal);  // 45°
        const Vec3 towards = glm::normalize(Vec3(offset.x, 0, offset.z));
        EXPECT_NEAR(v.x / horizontal, towards.x, 1e-4f);
        EXPECT_NEAR(v.z / horizontal, towards.z, 1e-4f);
        // On level ground that is the target itself; above or below it the shot runs on by the
        // difference between the straight-line and the horizontal distance.
        EXPECT_NEAR(LandingDistance(v, o, p, g), glm::length(offset), 1e-3f * glm::length(offset));
    }
}

TEST(BotShot, UnreachablePointGivesNoVelocityAndTheBotPicksAnotherTarget) {
    BotFixture f;
    const Vec3 o = f.bot.transform().position();
    EXPECT_EQ(f.brain.SetShotPoint(o + Vec3(0, 5, 0)), Vec3(0));
    EXPECT_EQ(f.brain.SetShotPoint(o), Vec3(0));
    // A target straight above the bot: it never shoots with it, it draws again.
    f.bot.state = PlayerController::State::Aiming;
    // Zero clears the target, so the update has to draw one and meets the pin that is moved
    // overhead below.
    f.brain.SetTarget(Vec3(0), Vec3(0));
    f.brain.SetShootTime(-1);
    GreenSelector& slot = *f.m.maps->GetCurrMap()->greenSelectors[0];
    slot.green->pin->transform().SetPosition(o + Vec3(0, 4, 0));
    f.brain.UpdateBot();
    EXPECT_EQ(f.bot.state, PlayerController::State::Aiming);
    // The failed draw is dropped, which leaves the next update free to try again once the pin
    // stands 20 ahead.
    EXPECT_EQ(f.brain.pinPosition(), Vec3(0));
    EXPECT_TRUE(std::isfinite(f.bot.shotVelocity.x) && std::isfinite(f.bot.shotVelocity.y));
    slot.green->pin->transform().SetPosition(o + Vec3(0, 0, 20));
    f.brain.UpdateBot();
    EXPECT_EQ(f.bot.state, PlayerController::State::TakingShot);
    EXPECT_GT(f.bot.shotVelocity.z, 0.0f);
}

TEST(BotShot, BotRedrawsItsMomentUntilTheRoundIsShooting) {
    MiniMatch m;
    PlayerController& bot = *m.golfers[1];
    bot.isBot = true;
    bot.Idle();
    std::vector<float> moments;
    for (int i = 0; i < 5; ++i) {
        m.t.Frame();
        moments.push_back(bot.bot().botShootTime());
        EXPECT_EQ(bot.state, PlayerController::State::Idling);
    }
    EXPECT_NE(moments.front(), moments.back());
}

TEST(BotShot, InterruptedBotKeepsItsTargetForTheNextAim) {
    BotFixture f;
    f.bot.Idle();
    f.brain.UpdateBot();  // starts the aim
    ASSERT_EQ(f.bot.state, PlayerController::State::Aiming);
    // Too far off to be reached, so the next update picks a target without shooting at it.
    f.brain.SetShootTime(1e9f);
    f.brain.UpdateBot();  // picks the target
    const Vec3 pin = f.brain.pinPosition();
    ASSERT_NE(pin, Vec3(0));
    f.bot.EndAimingAndMeter();
    EXPECT_EQ(f.bot.state, PlayerController::State::Idling);
    EXPECT_EQ(f.brain.pinPosition(), pin);
}

}  // namespace
