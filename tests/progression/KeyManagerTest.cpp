/*
 * Checks the key counter, which stays between 0 and 3 and is kept in the preferences under
 * "numKeys". A test stores a start value if it needs one, adds the component and then changes the
 * count through AddKey, AddKeys or Reset. Results are read both from the manager and from the
 * store, since a change has to reach both. Restarts and a second process are imitated by engines
 * that share one data directory.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "progression/KeyManager.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::KeyManager;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// A stored count has to be in place before this call if the manager is to start from it.
KeyManager& AddKeys(TestEngine& t) { return t.Create("Keys").AddComponent<KeyManager>(); }

// A start value, the amounts added one call at a time, and the count expected after the last of
// them.
struct KeyCase {
    std::string name;
    /// Stored before the manager wakes; none for a fresh store.
    std::optional<int> start;
    std::vector<int> adds;
    int expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyManagerAdd : public ::testing::TestWithParam<KeyCase> {};

}  // namespace

TEST_P(KeyManagerAdd, StaysWithinZeroAndTheCapAndIsStored) {
    const KeyCase& c = GetParam();
    TestEngine t;
    if (c.start) PlayerPrefs::SetInt("numKeys", *c.start);
    KeyManager& keys = AddKeys(t);
    for (int amt : c.adds) keys.AddKeys(amt);
    EXPECT_EQ(keys.numKeys(), c.expected);
    // With -1 as the default, a change that was never written cannot pass for a stored zero.
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys", -1), c.expected);
    EXPECT_EQ(keys.CanOpenChest(), c.expected == 3);
}

// Out-of-range stored counts are limited before the amount is added: 9 counts as 3, and 3 - 1 = 2,
// while limiting only the sum 8 would give 3. Likewise -4 counts as 0 and ends at 1. For INT_MAX,
// a plain int sum with 2 would overflow, so the limit must hold without forming it.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyManagerAdd,
    ::testing::Values(KeyCase{"OneWinFromNothing", std::nullopt, {1}, 1},
                      KeyCase{"ThreeWinsFillTheRing", std::nullopt, {1, 1, 1}, 3},
                      KeyCase{"FourthWinAtThreeIsNotCounted", 3, {1}, 3},
                      KeyCase{"LargeGiftIsCapped", 1, {50}, 3},
                      KeyCase{"LargestAmountDoesNotOverflow", 2, {INT_MAX}, 3},
                      KeyCase{"TakingKeysStopsAtZero", 2, {-5}, 0},
                      KeyCase{"SmallestAmountDoesNotOverflow", 1, {INT_MIN}, 0},
                      KeyCase{"ZeroChangesNothing", 2, {0}, 2},
                      KeyCase{"StoredCountAboveTheCapCountsAsFull", 9, {-1}, 2},
                      KeyCase{"StoredNegativeCountCountsAsZero", -4, {1}, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST(KeyManager, StartsEmptyWithoutTouchingTheStore) {
    TestEngine t;
    KeyManager& keys = AddKeys(t);
    EXPECT_EQ(KeyManager::Instance, &keys);
    EXPECT_EQ(keys.numKeys(), 0);
    EXPECT_EQ(keys.maxKeys(), 3);
    EXPECT_FALSE(keys.CanOpenChest());
    // Starting up only reads; the key appears with the first change.
    EXPECT_FALSE(PlayerPrefs::HasKey("numKeys"));
}

TEST(KeyManager, ReadsOutOfRangeStoredCountsWithinTheCap) {
    for (int stored : {-2, 7}) {
        TestEngine t;
        PlayerPrefs::SetInt("numKeys", stored);
        // The limit already applies to reading, without any call that adds keys: -2 reads as 0 and
        // 7 as 3.
        EXPECT_EQ(AddKeys(t).numKeys(), stored < 0 ? 0 : 3) << stored;
    }
}

TEST(KeyManager, AddKeyAndResetAreWrittenAtOnceAndSurviveARestart) {
    // Shared by three engines in turn. Each scope ends one engine before the next opens the
    // directory, so the count can only come from the stored data.
    TempDir dir;
    {
        TestEngine t(1, dir.path());
        KeyManager& keys = AddKeys(t);
        keys.AddKey();
        keys.AddKey();
    }
    {
        TestEngine t(1, dir.path());
        KeyManager& keys = AddKeys(t);
        EXPECT_EQ(keys.numKeys(), 2);
        keys.AddKey();
        EXPECT_TRUE(keys.CanOpenChest());
        keys.Reset();
        EXPECT_EQ(keys.numKeys(), 0);
    }
    TestEngine t(1, dir.path());
    EXPECT_EQ(AddKeys(t).numKeys(), 0);
    // Reset stores a zero rather than removing the key, otherwise the default -1 would come back.
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys", -1), 0);
}

TEST(KeyManager, SecondCopyOnTheSameStoreLosesNoKeyAndKeepsTheCap) {
    TempDir dir;
    TestEngine first(1, dir.path());
    KeyManager& a = AddKeys(first);
    a.AddKey();
    {
        // Another process on the same data directory wins twice meanwhile.
        TestEngine second(2, dir.path());
        KeyManager& b = AddKeys(second);
        b.AddKeys(2);
    }
    // This manager last saw 1 key, but the store holds 3 by now. Adding to the remembered count
    // would give 2 and lose keys; starting from the stored one gives 3 + 1, capped at 3.
    a.AddKey();
    EXPECT_EQ(a.numKeys(), 3);
}

TEST(KeyManager, LivesAcrossSceneLoadsAndClearsInstanceWhenDestroyed) {
    TestEngine t;
    KeyManager& keys = AddKeys(t);
    keys.AddKey();
    t.engine().scenes().Register("Other", [](engine::Scene&) {});
    ASSERT_TRUE(t.engine().scenes().LoadScene("Other"));
    t.Frame(2);
    ASSERT_EQ(KeyManager::Instance, &keys);
    EXPECT_EQ(KeyManager::Instance->numKeys(), 1);
    // The object is gone after the next frame, and Instance must be null by then so that nobody
    // follows a dangling pointer.
    engine::Destroy(&keys.gameObject());
    t.Frame();
    EXPECT_EQ(KeyManager::Instance, nullptr);
}
