/*
 * Checks which emotes of the three kinds an EmoteManager treats as owned, which one is selected,
 * and what of that reaches PlayerPrefs. Start puts a manager into a TestEngine, and each test
 * works on that manager and reads the stored keys next to it. The persistence test runs two
 * engines one after the other on the same directory.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "shop/EmoteManager.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::EmoteManager;

namespace {

// The counts are celebrate 10, defeat 8 and idle 3, so the last valid indices are 9, 7 and 2. The
// reference is good only while te lives.
EmoteManager& Start(testing_support::TestEngine& te) {
    return te.Create("EmoteManager").AddComponent<EmoteManager>(10, 8, 3);
}

// A std::map iterates by ascending key, so the result lists the emote indices in display order.
std::vector<int> Values(const std::map<int, int>& m) {
    std::vector<int> v;
    for (auto& [pos, index] : m) v.push_back(index);
    return v;
}

}  // namespace

TEST(EmoteManager, FreshStoreOwnsEmoteZeroOfEachKindOnly) {
    testing_support::TestEngine te;
    EmoteManager& m = Start(te);
    EXPECT_TRUE(m.IsCelebrateUnlocked(0));
    EXPECT_TRUE(m.IsDefeatUnlocked(0));
    EXPECT_TRUE(m.IsIdleUnlocked(0));
    EXPECT_FALSE(m.IsCelebrateUnlocked(1));
    EXPECT_FALSE(m.IsDefeatUnlocked(7));
    EXPECT_FALSE(m.IsIdleUnlocked(3)) << "past the count";
    EXPECT_FALSE(PlayerPrefs::HasKey("celebrate0Unlocked"));
}

TEST(EmoteManager, RandomDefaultsAreDrawnCelebrateDefeatIdle) {
    for (uint64_t seed : {3u, 7u, 11u}) {
        testing_support::TestEngine te(seed);
        EmoteManager& m = Start(te);
        // A second generator with the same seed replays the draws. All three come from one
        // sequence, so a changed order or an extra draw before them would break the match.
        engine::Random expected(seed);
        EXPECT_EQ(m.celebrateIndex, expected.Range(0, 10)) << seed;
        EXPECT_EQ(m.defeatIndex, expected.Range(0, 8)) << seed;
        EXPECT_EQ(m.idleIndex, expected.Range(0, 3)) << seed;
    }
}

TEST(EmoteManager, UnlockSelectAndPersistPerKind) {
    testing_support::TempDir dir;
    {
        testing_support::TestEngine te(1, dir.path());
        EmoteManager& m = Start(te);
        m.UnlockCelebrate(4);
        m.SetCelebrateIndex(4);
        m.UnlockDefeat(2);
        m.SetDefeatIndex(2);
        m.SetIdleIndex(2);  // not owned: nothing
        m.UnlockIdle(3);    // past the count: nothing
        EXPECT_EQ(PlayerPrefs::GetInt("celebrate4Unlocked"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("defeat2Unlocked"), 1);
        EXPECT_FALSE(PlayerPrefs::HasKey("idleIndex"));
        EXPECT_FALSE(PlayerPrefs::HasKey("idle3Unlocked"));
        // A negative index throws, while one past the count, such as idle 3 above, is ignored.
        EXPECT_THROW(m.UnlockDefeat(-2), std::out_of_range);
        m.UnlockAll();
        EXPECT_TRUE(m.IsIdleUnlocked(2));
    }
    // The first engine is gone by now, so the selections must come from the directory. The new
    // seed keeps the defaults from repeating the first run's draws.
    testing_support::TestEngine te(2, dir.path());
    EmoteManager& m = Start(te);
    EXPECT_EQ(m.celebrateIndex, 4);
    EXPECT_EQ(m.defeatIndex, 2);
    EXPECT_TRUE(m.IsCelebrateUnlocked(4));
    EXPECT_FALSE(m.IsIdleUnlocked(2)) << "UnlockAll is not persisted";
    EXPECT_EQ(PlayerPrefs::GetInt("celebrateIndex"), 4);
}

TEST(EmoteManager, DisplayOrder) {
    testing_support::TestEngine te;
    EmoteManager& m = Start(te);
    m.UnlockDefeat(5);
    m.SetDefeatIndex(5);
    // The selected emote leads and is not repeated; the rest follow in ascending order, including
    // those never unlocked.
    EXPECT_EQ(Values(m.GetSortedDefeatUnlockedIndices()), (std::vector<int>{5, 0, 1, 2, 3, 4, 6, 7}));
    m.idleIndex = 2;  // a random default not owned
    // An unowned selection leads too but also keeps its usual place, so three emotes give four
    // entries.
    EXPECT_EQ(Values(m.GetSortedIdleUnlockedIndices()), (std::vector<int>{2, 0, 1, 2}));
}

TEST(EmoteManager, SecondManagerRemovesItselfAndCountsMustBePositive) {
    testing_support::TestEngine te;
    EmoteManager& first = Start(te);
    Start(te);
    EXPECT_EQ(EmoteManager::Instance, &first);
    EXPECT_THROW(EmoteManager(0, 1, 1), std::invalid_argument);
}
