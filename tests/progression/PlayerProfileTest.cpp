/*
 * Drives a PlayerProfile inside a TestEngine and compares its getters with what PlayerPrefs holds
 * straight after a change. The start-up tests build their own engines so they can prepare, reopen
 * or leave out state before the profile exists, while the fixture tests begin with a fresh profile
 * beside a league manager. Values flow from a report or an amount, through the profile's fields,
 * into the store, and for nicknames on to the room service. A restart is played by closing one
 * engine and opening another on the same directory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/RoomService.h"
#include "engine/prefs/Preferences.h"
#include "progression/LeagueManager.h"
#include "progression/PlayerProfile.h"
#include "progression/ProfileFixture.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::LeagueManager;
using swingshot::PlayerProfile;
using testing_support::AddProfileAndLeagues;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Keys that the first-start test expects to be absent. A key missing from this list goes
// unchecked, so a newly stored field needs an entry here.
const char* const kProfileKeys[] = {"numTrophies",  "coins",           "gems",        "streak",
                                    "winRate",      "baseDifficulty",  "gamesPlayed", "wins",
                                    "boostersUsed", "playerRefreshes", "totalPoints", "levelsSpawned"};

class PlayerProfileTest : public ::testing::Test {
protected:
    // Must stay declared above the profile: members are initialised in declaration order, and the
    // reference below is made from this engine.
    TestEngine t;
    PlayerProfile& profile = AddProfileAndLeagues(t);
};

}  // namespace

TEST(PlayerProfileStart, FirstStartUsesDefaultsAndStoresAGeneratedNickname) {
    TestEngine t;
    // Has to exist before the profile is added, because the generated nickname is logged during
    // that start.
    engine::LogCapture log;
    PlayerProfile& p = AddProfileAndLeagues(t);
    EXPECT_EQ(PlayerProfile::Instance, &p);
    EXPECT_EQ(p.numTrophies(), 1);
    EXPECT_EQ(p.coins(), 0);
    EXPECT_EQ(p.gems(), 0);
    EXPECT_EQ(p.streak(), 0);
    EXPECT_FLOAT_EQ(p.winRate(), 0.6f);
    EXPECT_FLOAT_EQ(p.baseDifficulty(), 0.4f);
    EXPECT_EQ(p.gamesPlayed(), 0);
    EXPECT_EQ(p.wins(), 0);
    EXPECT_EQ(p.totalPoints(), 0);

    // Searching backwards from position 0 can only match at the very beginning, so this is a
    // starts-with check.
    ASSERT_EQ(p.nickname().rfind("你", 0), 0u) << p.nickname();
    // Sizes are in bytes: the prefix takes three in UTF-8 and five more follow, eight in total.
    EXPECT_EQ(p.nickname().size(), std::string("你").size() + 5);
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), p.nickname());
    EXPECT_EQ(t.engine().roomService().nickname(), p.nickname());
    EXPECT_TRUE(log.Contains(p.nickname()));
    // Only the nickname is written on a first start; the rest stays at its defaults until changed.
    for (const char* key : kProfileKeys) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

TEST(PlayerProfileStart, SecondStartReadsEverythingBack) {
    TempDir dir;
    std::string firstName;
    {
        // The inner scope closes this engine before another one opens the same directory, so the
        // later values can only come from the store.
        TestEngine t(1, dir.path());
        PlayerProfile& p = AddProfileAndLeagues(t);
        firstName = p.nickname();
        p.AddCoins(12);
        p.AddGems(3);
        p.AddTrophies(14);
        p.ReportResult(true, 40);
        p.ReportResult(true, 2);
        p.ReportBoosterUsed();
        p.ReportRefresh();
        p.ReportRefresh();
        p.ReportLevelSpawned();
    }
    // A different engine seed would draw a different default name if the stored one were ignored.
    TestEngine t(99, dir.path());
    PlayerProfile& p = AddProfileAndLeagues(t);
    EXPECT_EQ(p.nickname(), firstName);
    EXPECT_EQ(t.engine().roomService().nickname(), firstName);
    EXPECT_EQ(p.coins(), 12);
    EXPECT_EQ(p.gems(), 3);
    // The count starts at 1, so adding 14 gives 15.
    EXPECT_EQ(p.numTrophies(), 15);
    EXPECT_EQ(p.gamesPlayed(), 2);
    EXPECT_EQ(p.wins(), 2);
    EXPECT_EQ(p.streak(), 2);
    // Every result moves the rate a fifth of the way toward 1 for a win or 0 for a loss: 0.6
    // becomes 0.68 and then 0.744.
    EXPECT_FLOAT_EQ(p.winRate(), 0.2f + 0.8f * (0.2f + 0.8f * 0.6f));
    EXPECT_FLOAT_EQ(p.baseDifficulty(), 0.4f + 0.06f + 0.06f);
    EXPECT_EQ(p.totalPoints(), 42);
    EXPECT_EQ(p.boostersUsed(), 1);
    EXPECT_EQ(p.playerRefreshes(), 2);
    EXPECT_EQ(p.levelsSpawned(), 1);
}

TEST(PlayerProfileStart, StoredEmptyNicknameIsKept) {
    TestEngine t;
    // Written before the profile is added, since the profile reads its nickname as it starts.
    PlayerPrefs::SetString("nickname", "");
    PlayerProfile& p = AddProfileAndLeagues(t);
    EXPECT_EQ(p.nickname(), "");
    // The fallback tells a stored empty string from a missing key; without it both would read as
    // empty.
    EXPECT_EQ(PlayerPrefs::GetString("nickname", "absent"), "");
}

TEST(PlayerProfileStart, DestroyedProfileClearsInstance) {
    TestEngine t;
    PlayerProfile& p = AddProfileAndLeagues(t);
    // The profile and the league manager sit on the same object, so destroying it must clear both
    // Instance pointers. A frame is run before they are checked.
    engine::Destroy(&p.gameObject());
    t.Frame();
    EXPECT_EQ(PlayerProfile::Instance, nullptr);
    EXPECT_EQ(LeagueManager::Instance, nullptr);
}

TEST_F(PlayerProfileTest, ResultsMoveStreakWinRateAndDifficulty) {
    struct Case {
        const char* name;
        std::vector<bool> results;
        int streak, wins;
        float winRate, difficulty;
    };
    // A win adds 0.06 to the difficulty and a loss takes 0.08, but only while the new win rate is
    // on the matching side of the target. Five wins give a difficulty of 0.7 and a rate of
    // 0.868928; the loss brings the rate to 0.6951424, still above target, so 0.7 stays. After two
    // wins a loss gives 0.5952, below target, and 0.52 falls to 0.44. A result that breaks a run
    // sets the streak to 0, and the next one of the same kind starts counting.
    const Case cases[] = {
        {"one win", {true}, 1, 1, 0.68f, 0.46f},
        {"one loss: difficulty already at its floor", {false}, -1, 0, 0.48f, 0.4f},
        {"two wins", {true, true}, 2, 2, 0.744f, 0.52f},
        {"loss after two wins steps down by 0.08", {true, true, false}, 0, 2, 0.5952f, 0.44f},
        {"three losses", {false, false, false}, -3, 0, 0.3072f, 0.4f},
        {"first win after losses: streak 0, rate still below target",
         {false, false, false, true},
         0,
         1,
         0.44576f,
         0.4f},
        {"second win after losses", {false, false, false, true, true}, 1, 2, 0.556608f, 0.4f},
        {"loss that keeps the rate above target leaves difficulty",
         {true, true, true, true, true, false},
         0,
         5,
         0.6951424f,
         0.7f},
    };
    for (const Case& c : cases) {
        // A new engine for each row, so that every sequence starts from the default rate,
        // difficulty and streak.
        TestEngine e;
        PlayerProfile& p = AddProfileAndLeagues(e);
        int points = 0;
        for (size_t i = 0; i < c.results.size(); ++i) {
            // Game i is worth i + 1 points, so three games make 1 + 2 + 3 = 6 and a dropped or
            // repeated game would show in the total.
            p.ReportResult(c.results[i], static_cast<int>(i) + 1);
            points += static_cast<int>(i) + 1;
        }
        EXPECT_EQ(p.streak(), c.streak) << c.name;
        EXPECT_EQ(p.wins(), c.wins) << c.name;
        EXPECT_EQ(p.gamesPlayed(), static_cast<int>(c.results.size())) << c.name;
        EXPECT_NEAR(p.winRate(), c.winRate, 1e-5f) << c.name;
        EXPECT_NEAR(p.baseDifficulty(), c.difficulty, 1e-5f) << c.name;
        EXPECT_EQ(p.totalPoints(), points) << c.name;
        // Stored at once, exactly the values in memory.
        EXPECT_EQ(PlayerPrefs::GetFloat("winRate", -1), p.winRate()) << c.name;
        EXPECT_EQ(PlayerPrefs::GetFloat("baseDifficulty", -1), p.baseDifficulty()) << c.name;
        // The fallback is -99 because -1 is a real streak, reached after one loss; with -1 a
        // missing key could pass unnoticed.
        EXPECT_EQ(PlayerPrefs::GetInt("streak", -99), p.streak()) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("gamesPlayed", -1), p.gamesPlayed()) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("wins", -1), p.wins()) << c.name;
        EXPECT_EQ(PlayerPrefs::GetInt("totalPoints", -1), p.totalPoints()) << c.name;
    }
}

TEST_F(PlayerProfileTest, DifficultyStaysWithinItsBounds) {
    // Ten wins at 0.06 each already lift 0.4 to 1.0, so the remaining thirty push against the
    // ceiling.
    for (int i = 0; i < 40; ++i) {
        profile.ReportResult(true, 1);
        ASSERT_LE(profile.baseDifficulty(), 1.0f) << "after win " << i + 1;
    }
    EXPECT_FLOAT_EQ(profile.baseDifficulty(), 1.0f);
    EXPECT_EQ(profile.streak(), 40);
    // Going from 1.0 down to 0.4 takes eight steps of 0.08, so forty losses leave plenty that push
    // against the floor.
    for (int i = 0; i < 40; ++i) {
        profile.ReportResult(false, 0);
        ASSERT_GE(profile.baseDifficulty(), 0.4f) << "after loss " << i + 1;
    }
    EXPECT_FLOAT_EQ(profile.baseDifficulty(), 0.4f);
    EXPECT_EQ(profile.streak(), -40 + 1);  // the first loss only ended the run of wins
}

TEST_F(PlayerProfileTest, ReportedPointsAddUpEvenWhenNegative) {
    profile.ReportResult(false, 3);
    profile.ReportResult(true, -1);
    EXPECT_EQ(profile.totalPoints(), 2);
}

TEST_F(PlayerProfileTest, CurrenciesAndTrophiesHaveNoFloor) {
    profile.AddCoins(5);
    // Spending more than is held goes through and is stored as a debt, 5 - 10 = -5. A caller that
    // must not overspend has to compare first.
    profile.UseCoins(10);
    EXPECT_EQ(profile.coins(), -5);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), -5);

    profile.AddGems(2);
    profile.UseGems(7);
    EXPECT_EQ(profile.gems(), -5);
    EXPECT_EQ(PlayerPrefs::GetInt("gems"), -5);

    profile.SubtractTrophies(4);
    EXPECT_EQ(profile.numTrophies(), -3);
    EXPECT_EQ(PlayerPrefs::GetInt("numTrophies"), -3);
    profile.AddTrophies(-2);  // amounts are applied as given
    EXPECT_EQ(profile.numTrophies(), -5);
}

TEST_F(PlayerProfileTest, CountersOverflowingAreRejectedAndLeaveTheStoreAlone) {
    // Fills the counter exactly; the next coin would pass the 32-bit range. The refused change
    // must leave both the field and the stored value as they were.
    profile.AddCoins(INT32_MAX);
    EXPECT_THROW(profile.AddCoins(1), std::overflow_error);
    EXPECT_EQ(profile.coins(), INT32_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), INT32_MAX);
    profile.SubtractTrophies(INT32_MAX);  // 1 - INT32_MAX
    // The count is now -2147483646, so taking 2 would still fit and 3 is the smallest amount that
    // goes below INT32_MIN.
    EXPECT_THROW(profile.SubtractTrophies(3), std::overflow_error);
    EXPECT_EQ(PlayerPrefs::GetInt("numTrophies"), 1 - INT32_MAX);
}

TEST_F(PlayerProfileTest, UsageCountersAreStoredAtOnce) {
    profile.ReportBoosterUsed();
    profile.ReportBoosterUsed();
    profile.ReportRefresh();
    profile.ReportLevelSpawned();
    profile.ReportLevelSpawned();
    profile.ReportLevelSpawned();
    EXPECT_EQ(PlayerPrefs::GetInt("boostersUsed"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("playerRefreshes"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("levelsSpawned"), 3);
}

TEST_F(PlayerProfileTest, NicknameChangesAreStoredAndPublished) {
    profile.SetNickname("Birdie Queen");
    EXPECT_EQ(profile.nickname(), "Birdie Queen");
    EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Birdie Queen");
    EXPECT_EQ(t.engine().roomService().nickname(), "Birdie Queen");
    // An empty name is stored and published like any other, so the setter does not apply the
    // nickname rule itself.
    profile.SetNickname("");
    EXPECT_EQ(PlayerPrefs::GetString("nickname", "absent"), "");
    EXPECT_EQ(t.engine().roomService().nickname(), "");
}

TEST_F(PlayerProfileTest, OverallWinPercentIsZeroBeforeAnyGame) {
    // With no games played the ratio would be 0 / 0; the method answers 0 instead.
    EXPECT_EQ(profile.CalcOverallWinPercent(), 0.0f);
    profile.ReportResult(true, 1);
    profile.ReportResult(false, 1);
    profile.ReportResult(true, 1);
    // The result is a fraction of 1, not a number up to 100: two wins in three games give about
    // 0.667.
    EXPECT_FLOAT_EQ(profile.CalcOverallWinPercent(), 2.0f / 3.0f);
}

TEST_F(PlayerProfileTest, VictoryRewardsFollowTheLeague) {
    // Widths 10, 20, 30: leagues start at 0, 10 and 30 trophies.
    struct Case {
        int trophies, coins, trophiesWon;
    };
    // Rows sit on both sides of each league boundary: 9 is the last count of the first league, 10
    // the first of the second, 30 the first of the third. Counts below 0 stay in the first league
    // and counts past the last width stay in the last. Rewards grow from 5 coins and 2 trophies by
    // 2 each per league.
    const Case cases[] = {{1, 5, 2}, {-7, 5, 2}, {9, 5, 2}, {10, 7, 4}, {29, 7, 4}, {30, 9, 6}, {5000, 9, 6}};
    for (const Case& c : cases) {
        // Moves the count to the row's value by adding the difference, for example -8 to get from
        // 1 to -7, which relies on negative amounts being applied as given.
        profile.AddTrophies(c.trophies - profile.numTrophies());
        EXPECT_EQ(profile.GetVictoryCoins(), c.coins) << c.trophies << " trophies";
        EXPECT_EQ(profile.GetVictoryTrophies(), c.trophiesWon) << c.trophies << " trophies";
        // Coins pile up from row to row, so each row is measured against the balance just before
        // its reward.
        const int before = profile.coins();
        profile.AddVictoryCoins();
        EXPECT_EQ(profile.coins(), before + c.coins) << c.trophies << " trophies";
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), profile.coins());
    }
}

TEST(PlayerProfileStart, VictoryRewardsWithoutLeaguesFailLoudly) {
    TestEngine t;
    // Only the profile is added, so there is no league manager to look the reward up in. The
    // exception must come before the balance changes, which the last check confirms.
    auto& p = t.Create("Profile").AddComponent<PlayerProfile>();
    EXPECT_THROW(p.GetVictoryCoins(), std::logic_error);
    EXPECT_THROW(p.AddVictoryCoins(), std::logic_error);
    EXPECT_EQ(p.coins(), 0);
}
