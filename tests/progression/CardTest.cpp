/*
 * Checks how a card's level, copies and lock move between the preference store, the card object
 * and the player's purse. Most tests write values to the store, load them into the card and
 * profile, act, and then compare both sides, because the store and the objects each hold a copy.
 * Upgrades either pay in full and raise one level or change nothing, and credits are refused
 * before they touch the store. The last test does the same while another holder has locked the
 * store.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/prefs/Preferences.h"
#include "progression/Card.h"
#include "progression/CardFixture.h"
#include "progression/PlayerProfile.h"
#include "progression/ProfileFixture.h"
#include "support/StoreLock.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::Card;
using swingshot::UpgradeOutcome;
using testing_support::AddProfileAndLeagues;
using testing_support::ItemOf;
using testing_support::MakeCard;
using testing_support::TestEngine;

namespace {

// t comes first because the profile and the card are both built inside it. The card isn't loaded
// here, so a test must call Store or Load before relying on what it holds.
class CardTest : public ::testing::Test {
protected:
    TestEngine t;
    swingshot::PlayerProfile& profile = AddProfileAndLeagues(t);
    Card& card = MakeCard(t, "Bolt");

    // Puts a card and a purse in the store and loads both, as a start of the game would.
    void Store(int level, int count, int coins) {
        PlayerPrefs::SetInt("card-lvl-Bolt", level);
        PlayerPrefs::SetInt("card-count-Bolt", count);
        PlayerPrefs::SetInt("coins", coins);
        // The profile and the card keep their own copies of what they read, so writing to the
        // store alone wouldn't reach them.
        profile.ReloadWallet();
        card.Load();
    }
};

struct UpgradeCase {
    const char* name;
    int level, count, coins;
    UpgradeOutcome outcome;
    // What the store and the card hold afterwards.
    int levelAfter, countAfter, coinsAfter;
};

// Failures name the case, not its bytes.
void PrintTo(const UpgradeCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because CardTest already derives from testing::Test; TestWithParam would
// bring in that base a second time.
class CardUpgradeTest : public CardTest, public ::testing::WithParamInterface<UpgradeCase> {};

}  // namespace

TEST(UpgradeTable, CostsFollowTheLevelAndStayFlatPastTheList) {
    const swingshot::UpgradeTable table = testing_support::DesignUpgrades();
    struct Row {
        int level, copies, coins;
    };
    // The lists have nine entries, and level L reads entry L - 1: level 3 costs 10 copies and 50
    // coins. Level 10 and above pay the flat rate, and so do 0 and negative levels, which have no
    // entry either.
    const Row rows[] = {{1, 2, 5},        {2, 4, 20},        {3, 10, 50},       {4, 20, 150},
                        {5, 50, 400},     {6, 100, 1000},    {7, 200, 2000},    {8, 400, 4000},
                        {9, 800, 8000},   {10, 1000, 10000}, {11, 1000, 10000}, {500, 1000, 10000},
                        {0, 1000, 10000}, {-3, 1000, 10000}};
    for (const Row& r : rows) {
        EXPECT_EQ(table.CopiesFor(r.level), r.copies) << "level " << r.level;
        EXPECT_EQ(table.CoinsFor(r.level), r.coins) << "level " << r.level;
    }
}

// At level 3 the next step costs 10 copies and 50 coins, while the previous one is what level 2
// asked for, 4 copies.
TEST_F(CardTest, NextAndPreviousStepsReadTheCurrentLevel) {
    Store(3, 0, 0);
    EXPECT_EQ(card.GetNextUpgrade(), 10);
    EXPECT_EQ(card.GetPrevUpgrade(), 4);
    EXPECT_EQ(card.GetNextUpgradeCost(), 50);
}

TEST_P(CardUpgradeTest, PaysAndRaisesOrChangesNothing) {
    const UpgradeCase& c = GetParam();
    Store(c.level, c.count, c.coins);
    // Loading has already told the item its level, so the list is emptied to leave only what the
    // upgrade reports.
    ItemOf(card).levels.clear();

    // Asked first, on the same state, so the check must agree with the upgrade that follows and
    // must not alter anything itself.
    EXPECT_EQ(card.CheckUpgrade(profile.coins()), c.outcome);
    EXPECT_EQ(card.Upgrade(), c.outcome);

    EXPECT_EQ(PlayerPrefs::GetInt("card-lvl-Bolt"), c.levelAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("card-count-Bolt"), c.countAfter);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), c.coinsAfter);
    EXPECT_EQ(card.level(), c.levelAfter);
    // A stored count of -5 is held as 0 in the card, while a refused upgrade leaves the -5 in the
    // store.
    EXPECT_EQ(card.cardCount(), std::max(0, c.countAfter));
    EXPECT_EQ(profile.coins(), c.coinsAfter);
    if (c.outcome == UpgradeOutcome::Upgraded) {
        ASSERT_FALSE(ItemOf(card).levels.empty());
        EXPECT_EQ(ItemOf(card).levels.back(), c.levelAfter);
    }
}

// Each refusal misses by as little as possible, such as 19 coins where level 2 costs 20. With 25
// copies and 60 coins at level 3, the upgrade takes 10 and 50 and leaves 15 and 10. The top-level
// row has plenty of both, so only the level can stop it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardUpgradeTest,
    ::testing::Values(
        UpgradeCase{"ExactCopiesAndCoinsAtLevel1", 1, 2, 5, UpgradeOutcome::Upgraded, 2, 0, 0},
        UpgradeCase{"SpareCopiesStayTowardsTheNextLevel", 3, 25, 60, UpgradeOutcome::Upgraded, 4, 15, 10},
        UpgradeCase{"LevelTenCostsTheFlatRate", 10, 1000, 10000, UpgradeOutcome::Upgraded, 11, 0, 0},
        UpgradeCase{"OneBelowTheTopMayStillRise", 19, 1000, 10000, UpgradeOutcome::Upgraded, 20, 0, 0},
        UpgradeCase{"OneCopyShort", 1, 1, 5, UpgradeOutcome::TooFewCopies, 1, 1, 5},
        UpgradeCase{"OneCoinShort", 2, 4, 19, UpgradeOutcome::TooFewCoins, 2, 4, 19},
        UpgradeCase{"ACoinDebtIsNeverDeepened", 1, 2, -10, UpgradeOutcome::TooFewCoins, 1, 2, -10},
        UpgradeCase{"ANegativeStoredCountHoldsNoCopies", 1, -5, 100, UpgradeOutcome::TooFewCopies, 1, -5,
                    100},
        UpgradeCase{"AtTheTopLevel", 20, 5000, 100000, UpgradeOutcome::AtMaxLevel, 20, 5000, 100000}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return std::string(info.param.name); });

TEST_F(CardTest, UpgradeDecidesOnTheStoreNotOnWhatThisCopyLastRead) {
    Store(1, 2, 5);
    // Another copy of the game spent the copies after this one loaded the card.
    PlayerPrefs::SetInt("card-count-Bolt", 1);
    EXPECT_EQ(card.Upgrade(), UpgradeOutcome::TooFewCopies);
    EXPECT_EQ(PlayerPrefs::GetInt("card-lvl-Bolt"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    // The refused upgrade still brings the card up to date with the store.
    EXPECT_EQ(card.cardCount(), 1);
}

// Level 1 takes 2 copies and 5 coins, level 2 takes 4 and 20, which uses up all 6 and 25. At level
// 3 both are short, and the lack of copies is the one reported.
TEST_F(CardTest, TwoUpgradesInARowWalkTheTable) {
    Store(1, 6, 25);
    EXPECT_EQ(card.Upgrade(), UpgradeOutcome::Upgraded);
    EXPECT_EQ(card.Upgrade(), UpgradeOutcome::Upgraded);
    EXPECT_EQ(card.level(), 3);
    EXPECT_EQ(card.cardCount(), 0);
    EXPECT_EQ(profile.coins(), 0);
    EXPECT_EQ(card.Upgrade(), UpgradeOutcome::TooFewCopies);
}

// With no profile there is no purse to charge, so the call throws instead of upgrading for free.
TEST(CardUpgradeNeeds, AProfile) {
    TestEngine t;
    Card& card = MakeCard(t, "Bolt");
    card.Load();
    EXPECT_THROW(card.Upgrade(), std::logic_error);
}

TEST_F(CardTest, LoadUsesDefaultsAndRepairsImpossibleValues) {
    card.Load();
    EXPECT_EQ(card.level(), 1);
    EXPECT_EQ(card.cardCount(), 0);
    EXPECT_TRUE(card.unlocked());
    EXPECT_EQ(ItemOf(card).levels, std::vector<int32_t>{1});
    // Falling back to defaults must not write them to the store.
    EXPECT_FALSE(PlayerPrefs::HasKey("card-lvl-Bolt"));

    PlayerPrefs::SetInt("card-lvl-Bolt", 0);
    PlayerPrefs::SetInt("card-count-Bolt", -7);
    PlayerPrefs::SetInt("unlocked-Bolt", 0);
    card.Load();
    EXPECT_EQ(card.level(), 1);
    EXPECT_EQ(card.cardCount(), 0);
    // A stored flag outranks the card's starting state.
    EXPECT_FALSE(card.unlocked());
}

TEST_F(CardTest, CreditAddsCopiesAndUnlocksAtOnce) {
    Card& locked = MakeCard(t, "Moon", false);
    locked.Load();
    PlayerPrefs::SetInt("card-count-Moon", -4);
    // The stored -4 counts as no copies, so crediting 3 gives 3 and not -1.
    locked.Credit(3);
    EXPECT_TRUE(locked.unlocked());
    EXPECT_EQ(locked.cardCount(), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("card-count-Moon"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("unlocked-Moon"), 1);
    locked.Credit(0);
    EXPECT_EQ(locked.cardCount(), 3);
}

// INT32_MAX - 1 plus 2 doesn't fit in the count. A successful credit would also unlock the card,
// so the absent unlock key shows that the refusal came before any write.
TEST_F(CardTest, CreditRefusesAmountsThatCannotBeHeld) {
    Store(1, INT32_MAX - 1, 0);
    EXPECT_THROW(card.Credit(2), std::overflow_error);
    EXPECT_THROW(card.Credit(-1), std::invalid_argument);
    EXPECT_THROW(card.AddCount(-1), std::invalid_argument);
    EXPECT_EQ(PlayerPrefs::GetInt("card-count-Bolt"), INT32_MAX - 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unlocked-Bolt"));
}

// Unlike Credit, AddCount doesn't touch the lock, so unlocking is a separate step here before Save
// writes level, count and flag together.
TEST_F(CardTest, AddCountLeavesTheLockAndSaveWritesWhatTheCardHolds) {
    Card& locked = MakeCard(t, "Moon", false);
    locked.Load();
    locked.AddCount(4);
    EXPECT_FALSE(locked.unlocked());
    EXPECT_EQ(locked.cardCount(), 4);
    locked.Unlock();
    EXPECT_TRUE(locked.unlocked());
    locked.Save();
    EXPECT_EQ(PlayerPrefs::GetInt("card-lvl-Moon"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("card-count-Moon"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("unlocked-Moon"), 1);
}

TEST(CardStoreTrouble, AnUpgradeWhileAnotherProgramHoldsTheStoreLandsWholeLater) {
    testing_support::TempDir dir;
    // The engine is given a directory so that its store is a real file, which StoreLock can open
    // and hold separately.
    TestEngine t(1, dir.path());
    swingshot::PlayerProfile& profile = AddProfileAndLeagues(t);
    Card& card = MakeCard(t, "Bolt");
    PlayerPrefs::SetInt("card-count-Bolt", 5);
    PlayerPrefs::SetInt("coins", 30);
    profile.ReloadWallet();
    card.Load();
    {
        testing_support::StoreLock lock(dir.path() / "prefs.sqlite");
        // Level 1 costs 2 copies and 5 coins: 5 copies become 3, then 5 again with the credit, and
        // 30 coins become 25.
        EXPECT_EQ(card.Upgrade(), UpgradeOutcome::Upgraded);
        card.Credit(2);
        // The game goes on with what it did, before the store takes it.
        EXPECT_EQ(card.level(), 2);
        EXPECT_EQ(card.cardCount(), 5);
        EXPECT_EQ(profile.coins(), 25);
    }
    // The card's object is gone before the store takes the waiting changes.
    engine::Destroy(&card.gameObject());
    t.Frame();
    // Makes one more change after the lock is gone. By then nothing may still be waiting, and the
    // upgrade's level, count and coins must all have arrived.
    profile.AddGems(1);
    EXPECT_EQ(t.engine().prefs().pendingChanges(), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("card-lvl-Bolt"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("card-count-Bolt"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 25);
    EXPECT_EQ(PlayerPrefs::GetInt("unlocked-Bolt"), 1);
}
