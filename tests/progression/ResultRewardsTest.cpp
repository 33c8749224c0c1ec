/*
 * Checks the two halves of paying out a match. ResultRewards::For works out trophies, coins, keys
 * and points from the outcome, the league's amounts, the trophies held and the score, without
 * touching a store. GrantResultOnce then writes such a result within a preferences transaction,
 * under an identifier that stops it from landing twice. The first tests cover the arithmetic, and
 * the GrantResult fixture covers what an in-memory store holds after one or more grants.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/prefs/Preferences.h"
#include "progression/ResultRewards.h"

namespace swingshot {
namespace {

// One row of the table: held is the trophy count before the match, and the last four numbers are
// the expected rewards, with trophies negative for a loss.
struct RewardCase {
    const char* name;
    MatchOutcome outcome;
    int32_t league;
    int32_t held;
    int32_t stake, trophies, coins, keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RewardCase; failures then show the row's name instead of raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardsFor : public testing::TestWithParam<RewardCase> {};

TEST_P(RewardsFor, GiveAWinsWorthTakeHalfOnALossAndNeverTakeTrophiesBelowZero) {
    const RewardCase& c = GetParam();
    // Derives the win amounts from the league number: league 3 gives 2 * 3 = 6 trophies and 2 * 3
    // + 3 = 9 coins.
    const ResultRewards r = ResultRewards::For(c.outcome, 2 * c.league, 2 * c.league + 3, c.held, 0.0f);
    EXPECT_EQ(r.trophiesAtStake, c.stake);
    EXPECT_EQ(r.trophies, c.trophies);
    EXPECT_EQ(r.coins, c.coins);
    EXPECT_EQ(r.keys, c.keys);
    EXPECT_EQ(r.won(), c.outcome == MatchOutcome::LocalWin);
}

// A loss costs half the stake but no more than is held: with 6 at stake and 45 held it takes 3,
// with 2 held it takes 2, and with 0 or fewer it takes nothing. Row names become part of the test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardsFor,
    testing::Values(RewardCase{"WinInLeague1", MatchOutcome::LocalWin, 1, 1, 2, 2, 5, 1},
                    RewardCase{"WinInLeague3", MatchOutcome::LocalWin, 3, 45, 6, 6, 9, 1},
                    RewardCase{"LossInLeague1", MatchOutcome::OpponentWin, 1, 5, 2, -1, 0, 0},
                    RewardCase{"LossInLeague3", MatchOutcome::OpponentWin, 3, 45, 6, -3, 0, 0},
                    RewardCase{"LossTakesNoMoreThanIsHeld", MatchOutcome::OpponentWin, 3, 2, 6, -2, 0, 0},
                    RewardCase{"LossFromZeroTakesNothing", MatchOutcome::OpponentWin, 1, 0, 2, 0, 0, 0},
                    RewardCase{"LossFromANegativeCountTakesNothing", MatchOutcome::OpponentWin, 1, -4, 2, 0, 0, 0},
                    RewardCase{"DrawChangesNothing", MatchOutcome::Draw, 2, 12, 4, 0, 0, 0}),
    [](const testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST(RewardsFor, ReportTheScoreTruncatedTowardZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Converting NaN or an out-of-range float to an integer is undefined, so these need handling
    // before the cast. 2147483520 is the largest float below 2^31, where neighbouring floats lie
    // 128 apart.
    const std::pair<float, int32_t> cases[] = {{42.9f, 42}, {-3.7f, -3}, {0.0f, 0}, {nan, 0}, {1e20f, 2147483520}, {-inf, -2147483520}};
    for (const auto& [score, points] : cases) {
        EXPECT_EQ(ResultRewards::For(MatchOutcome::Draw, 2, 5, 1, score).points, points) << score;
    }
}

/// One store, read back key by key after a grant.
class GrantResult : public testing::Test {
protected:
    std::unique_ptr<engine::Preferences> store = engine::Preferences::OpenInMemory();
    // Grants inside a single transaction and passes the verdict out through the captured flag. The
    // 3 is the key cap.
    bool Grant(const std::string& id, const ResultRewards& r) {
        bool granted = false;
        store->Apply([&](engine::Preferences::Transaction& t) { granted = GrantResultOnce(t, id, r, 3, 0.6f); });
        return granted;
    }
    int Int(const char* key, int absent = 0) const { return store->GetInt(key, absent); }
};

TEST_F(GrantResult, AWinLandsWholeAndOnceAndTheNextResultLandsAgain) {
    const ResultRewards win = ResultRewards::For(MatchOutcome::LocalWin, 2, 5, 1, 12.5f);
    ASSERT_TRUE(Grant("match-a", win));
    // The store had no trophy count yet, so the grant starts from 1 and adds 2.
    EXPECT_EQ(Int("numTrophies", -1), 3);
    EXPECT_EQ(Int("coins"), 5);
    EXPECT_EQ(Int("numKeys"), 1);
    EXPECT_EQ(Int("gamesPlayed"), 1);
    EXPECT_EQ(Int("wins"), 1);
    EXPECT_EQ(Int("streak"), 1);
    EXPECT_EQ(Int("totalPoints"), 12);
    EXPECT_NEAR(store->GetFloat("baseDifficulty"), 0.46f, 1e-6f);
    // The identifier is kept beside the rewards; it is what a repeated grant can be recognised by.
    EXPECT_EQ(store->GetString(kRewardedResultKey), "match-a");

    EXPECT_FALSE(Grant("match-a", win)) << "the same result shown again";
    EXPECT_EQ(Int("coins"), 5);
    EXPECT_EQ(Int("numTrophies"), 3);
    EXPECT_EQ(Int("gamesPlayed"), 1);

    EXPECT_TRUE(Grant("match-b", win));
    EXPECT_EQ(Int("coins"), 10);
    EXPECT_EQ(Int("gamesPlayed"), 2);
}

TEST_F(GrantResult, KeysStopAtTheCap) {
    const ResultRewards win = ResultRewards::For(MatchOutcome::LocalWin, 2, 5, 1, 0);
    for (int i = 0; i < 5; ++i) Grant("match-" + std::to_string(i), win);
    EXPECT_EQ(Int("numKeys"), 3);
    EXPECT_EQ(Int("coins"), 25) << "the coins of every win still land";
    // A count out of range (a hand-edited store) counts as what the key widget shows.
    store->SetInt("numKeys", -2);
    // -2 counts as 0, so one win makes 1 rather than -1.
    Grant("match-low", win);
    EXPECT_EQ(Int("numKeys"), 1);
    store->SetInt("numKeys", 7);
    // 7 counts as the full 3, and the new key does not lift it further.
    Grant("match-high", win);
    EXPECT_EQ(Int("numKeys"), 3);
}

TEST_F(GrantResult, ALossTakesOnlyWhatTheStoreHoldsWhenItIsGranted) {
    // Worked out with 5 trophies; another copy of the game spent them down to 1 meanwhile.
    const ResultRewards loss = ResultRewards::For(MatchOutcome::OpponentWin, 6, 9, 5, 0);
    // Half of the 6 at stake, with 5 held when it was worked out.
    ASSERT_EQ(loss.trophies, -3);
    store->SetInt("numTrophies", 1);
    ASSERT_TRUE(Grant("match-a", loss));
    // The loss is limited again by the stored count: 1 trophy goes and the result is 0, not -2.
    EXPECT_EQ(Int("numTrophies", -1), 0);
    EXPECT_EQ(Int("streak"), -1);
    EXPECT_EQ(Int("wins"), 0);
}

TEST_F(GrantResult, ADrawCountsAGameAsANonWinAndMovesNoTrophies) {
    ASSERT_TRUE(Grant("match-a", ResultRewards::For(MatchOutcome::Draw, 2, 5, 1, 7.0f)));
    // A reward of zero is not written at all, so the keys stay absent instead of appearing with a
    // value.
    EXPECT_FALSE(store->HasKey("numTrophies"));
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_FALSE(store->HasKey("numKeys"));
    EXPECT_EQ(Int("gamesPlayed"), 1);
    EXPECT_EQ(Int("wins"), 0);
    EXPECT_EQ(Int("totalPoints"), 7);
}

TEST_F(GrantResult, AResultWithoutAnIdentifierIsRefusedWhole) {
    // The exception travels out through the transaction, and neither rewards nor match counts may
    // remain behind.
    EXPECT_THROW(Grant("", ResultRewards::For(MatchOutcome::LocalWin, 2, 5, 1, 0)), std::invalid_argument);
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_FALSE(store->HasKey("gamesPlayed"));
}

}  // namespace
}  // namespace swingshot
