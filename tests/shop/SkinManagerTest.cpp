/*
 * Exercises the skin manager on a short catalogue: which skins are owned, which one is selected,
 * how random picks are drawn and how figures are dressed. Ownership and selection live in the
 * preferences under "skin<i>Unlocked" and "skinIndex", and the manager reads them as it is added,
 * so a test that needs stored values writes them before Start. Every test builds its own engine;
 * the persistence test runs two in turn on one directory.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "golfers/CharacterMesh.h"
#include "golfers/GolferRig.h"
#include "golfers/Skin.h"
#include "golfers/SkinLoader.h"
#include "shop/SkinManager.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::SkinManager;

namespace {

// Cuts the default catalogue to its first `count` templates. A count above its length would pad
// the list with default-constructed templates and not fail.
std::vector<swingshot::SkinTemplate> Templates(size_t count) {
    std::vector<swingshot::SkinTemplate> all = swingshot::DefaultSkinTemplates();
    all.resize(count);
    return all;
}

// The manager is ready when this returns, with no frame needed. Six skins are two more than a new
// player owns, so 4 and 5 are the ones not owned.
SkinManager& Start(testing_support::TestEngine& te, size_t skins = 6) {
    return te.Create("SkinManager").AddComponent<SkinManager>(Templates(skins));
}

// A map iterates in key order, so the result lists the skin indices by display position.
std::vector<int> Values(const std::map<int, int>& m) {
    std::vector<int> v;
    for (auto& [pos, index] : m) v.push_back(index);
    return v;
}

}  // namespace

TEST(SkinManager, FreshStoreOwnsTheFirstFourAndWritesTheirKeys) {
    testing_support::TestEngine te;
    SkinManager& m = Start(te);
    EXPECT_EQ(SkinManager::Instance, &m);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m.IsUnlocked(i), i < 4) << i;
        const std::string key = "skin" + std::to_string(i) + "Unlocked";
        EXPECT_EQ(PlayerPrefs::HasKey(key), i < 4) << key;
        // The default of -1 tells a missing key from a stored 0: skins 4 and 5 have no entry at
        // all, not an entry saying locked.
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), i < 4 ? 1 : -1) << key;
    }
    EXPECT_EQ(m.SkinsRemaining(), 2);
    EXPECT_FALSE(m.NoSkinsUnlocked());
    EXPECT_FALSE(m.AllSkinsUnlocked());
    EXPECT_GE(m.skinIndex, 0);
    EXPECT_LT(m.skinIndex, 6);
    EXPECT_FALSE(PlayerPrefs::HasKey("skinIndex")) << "the random default is not a selection";
}

// Each seed starts on a new engine with no stored selection. Were the draw limited to the four
// owned skins, neither 4 nor 5 would ever turn up; with an even draw over six, missing both in 40
// starts is a chance of about one in ten million.
TEST(SkinManager, UnselectedSkinIsDrawnAnewEachStartAndMayBeNotOwned) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        testing_support::TestEngine te(seed);
        seen.insert(Start(te).skinIndex);
    }
    EXPECT_GT(seen.size(), 3u);
    EXPECT_TRUE(seen.count(4) || seen.count(5)) << "draws cover the skins not owned too";
}

TEST(SkinManager, SelectionAndOwnershipPersistAcrossStarts) {
    testing_support::TempDir dir;
    {
        testing_support::TestEngine te(1, dir.path());
        SkinManager& m = Start(te);
        // Skin 5 has to be unlocked before it is selected, because a selection of a skin not owned
        // is refused. UnlockAll comes last and holds for this run only, so skin 4 is locked again
        // at the next start.
        m.Unlock(5);
        m.SetSkinIndex(5);
        m.UnlockAll();
        EXPECT_TRUE(m.AllSkinsUnlocked());
    }
    testing_support::TestEngine te(2, dir.path());
    SkinManager& m = Start(te);
    EXPECT_EQ(m.skinIndex, 5);
    EXPECT_TRUE(m.IsUnlocked(5));
    EXPECT_FALSE(m.IsUnlocked(4)) << "UnlockAll is not persisted";
}

TEST(SkinManager, SelectingASkinNotOwnedChangesAndWritesNothing) {
    testing_support::TestEngine te;
    SkinManager& m = Start(te);
    m.SetSkinIndex(1);
    ASSERT_EQ(PlayerPrefs::GetInt("skinIndex"), 1);
    // 4 and 5 exist but are not owned, 6 is one past the end, and -1 and 100 lie well outside.
    // They are all ignored without an exception, and the earlier choice of 1 stays in memory and
    // in the store.
    for (int index : {4, 5, 6, -1, 100}) {
        m.SetSkinIndex(index);
        EXPECT_EQ(m.skinIndex, 1) << index;
        EXPECT_EQ(PlayerPrefs::GetInt("skinIndex"), 1) << index;
    }
}

// The two ends differ: unlocking an index past the end is ignored and writes no key, while a
// negative one throws. Asking about either simply answers false.
TEST(SkinManager, UnlockBounds) {
    testing_support::TestEngine te;
    SkinManager& m = Start(te);
    m.Unlock(6);
    EXPECT_FALSE(PlayerPrefs::HasKey("skin6Unlocked"));
    EXPECT_FALSE(m.IsUnlocked(6));
    EXPECT_FALSE(m.IsUnlocked(-1));
    EXPECT_THROW(m.Unlock(-1), std::out_of_range);
}

// Ownership needs the integer 1. Neither another number nor the text "1" counts, and both are
// stored before the manager starts because it reads them then.
TEST(SkinManager, OnlyTheValueOneMeansOwned) {
    testing_support::TestEngine te;
    PlayerPrefs::SetInt("skin4Unlocked", 2);
    PlayerPrefs::SetString("skin5Unlocked", "1");
    SkinManager& m = Start(te);
    EXPECT_FALSE(m.IsUnlocked(4));
    EXPECT_FALSE(m.IsUnlocked(5));
}

TEST(SkinManager, DisplayOrderPutsTheSelectionFirstThenOwnedThenTheRest) {
    testing_support::TestEngine te;
    SkinManager& m = Start(te);
    m.SetSkinIndex(2);
    EXPECT_EQ(Values(m.GetSortedUnlockedIndices()), (std::vector<int>{2, 0, 1, 3, 4, 5}));
    // A random default on a skin not owned shows first and again among the rest.
    m.skinIndex = 5;
    // Seven entries for six skins: a caller must not take the size of the map for the number of
    // skins. The index is set directly above because SetSkinIndex would refuse skin 5.
    EXPECT_EQ(Values(m.GetSortedUnlockedIndices()), (std::vector<int>{5, 0, 1, 2, 3, 4, 5}));
}

TEST(SkinManager, UnlockDrawsOnlyFromSkinsNotOwned) {
    testing_support::TestEngine te;
    SkinManager& m = Start(te);
    for (int i = 0; i < 50; ++i) {
        const int pick = m.GetUnlockSkinIndex();
        EXPECT_TRUE(pick == 4 || pick == 5) << pick;
    }
    m.Unlock(4);
    m.Unlock(5);
    // With nothing left to unlock the answer is 0, which is also a real skin index, so the result
    // alone does not tell a caller that all skins are owned.
    EXPECT_EQ(m.GetUnlockSkinIndex(), 0);
}

// The exclusion applies to the selected skin only. With 200 draws over six skins, a skin missing
// from the set means it cannot be drawn.
TEST(SkinManager, RandomSkinForOpponents) {
    testing_support::TestEngine te;
    SkinManager& m = Start(te);
    m.SetSkinIndex(3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int excluded = m.GetRandomSkinIndex(true);
        EXPECT_NE(excluded, 3);
        seen.insert(m.GetRandomSkinIndex(false));
    }
    EXPECT_EQ(seen.size(), 6u) << "any skin, owned or not, the player's included";
}

// With a single skin the random default can only be 0, and excluding it leaves nothing to draw
// from, which is reported by an exception.
TEST(SkinManager, RandomSkinExcludingThePlayersNeedsASecondSkin) {
    testing_support::TestEngine te;
    SkinManager& m = Start(te, 1);
    EXPECT_EQ(m.skinIndex, 0);
    EXPECT_THROW(m.GetRandomSkinIndex(true), std::logic_error);
    EXPECT_EQ(m.GetRandomSkinIndex(false), 0);
}

TEST(SkinManager, InstantiateDressesTheBaseFigure) {
    testing_support::TestEngine te;
    SkinManager& m = Start(te);
    m.SetSkinIndex(2);
    // The mesh identifies the skin, so the checks rely on the templates compared having different
    // meshes.
    auto look = [](engine::GameObject& o) {
        return o.GetComponent<swingshot::Skin>()->skinnedMeshRenderer->mesh;
    };
    EXPECT_EQ(look(m.InstantiateSkin(te.scene())), m.skinTemplates[2].look().mesh);
    EXPECT_EQ(look(m.InstantiateSkin(te.scene(), 4)), m.skinTemplates[4].look().mesh);
    // An index past the end is brought back to the last skin, so 40 gives skin 5. Without an
    // index, as in the first check, the selected skin is used.
    EXPECT_EQ(look(m.InstantiateSkin(te.scene(), 40)), m.skinTemplates[5].look().mesh);
    engine::GameObject& bot = m.InstantiateRandomSkin(te.scene(), true);
    EXPECT_NE(look(bot), m.skinTemplates[2].look().mesh);
}

// The duplicate is still attached after it is added and disappears by the end of the next frame.
// The loader must go on pointing to the first manager's templates, because the list of the removed
// one goes with it.
TEST(SkinManager, SecondManagerRemovesItself) {
    testing_support::TestEngine te;
    SkinManager& first = Start(te);
    engine::GameObject& other = te.Create("Another");
    other.AddComponent<SkinManager>(Templates(2));
    EXPECT_EQ(SkinManager::Instance, &first);
    te.Frame(1);
    EXPECT_EQ(other.GetComponent<SkinManager>(), nullptr);
    EXPECT_EQ(swingshot::SkinLoader::Catalogue(), &first.skinTemplates);
}

// The exception leaves through AddComponent, so a caller gets no manager with an empty catalogue.
TEST(SkinManager, NoTemplatesIsAnError) {
    testing_support::TestEngine te;
    EXPECT_THROW(te.Create("M").AddComponent<SkinManager>(std::vector<swingshot::SkinTemplate>{}),
                 std::logic_error);
}

TEST(SkinManager, AStoredIndexOutsideTheCatalogueFallsBackToTheFirstSkinAndSaysSo) {
    struct Case {
        const char* name;
        int stored;
        int expected;
        bool warned;
    };
    // With six skins the valid indices are 0 to 5, so the cases sit on both sides of the upper
    // limit: 6 falls back to 0 with a warning, 5 is taken as it is and must not warn.
    const Case cases[] = {
        {"one past the last skin", 6, 0, true},
        {"far past it", 42, 0, true},
        {"negative", -1, 0, true},
        {"the last skin itself", 5, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestEngine te;
        // Stored before Start, because the manager reads its selection only as it comes up.
        PlayerPrefs::SetInt("skinIndex", c.stored);
        engine::LogCapture log;
        SkinManager& m = Start(te);
        EXPECT_EQ(m.skinIndex, c.expected);
        EXPECT_EQ(log.Contains("stored skinIndex " + std::to_string(c.stored) + " is not a skin"), c.warned);
        // The fallback is for this run only: the store keeps what the player chose.
        EXPECT_EQ(PlayerPrefs::GetInt("skinIndex", -99), c.stored);
    }
}
