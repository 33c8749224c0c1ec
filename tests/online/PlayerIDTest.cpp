/*
 * Checks how a player's identity is created, stored and reused. GetID is exercised against two
 * places that hold it: the static PlayerID::playerID and the "playerID" preference. Clearing the
 * static while keeping the preferences directory imitates a restart of the game.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs/Preferences.h"
#include "online/PlayerID.h"
#include "support/TestEngine.h"

using engine::PlayerPrefs;
using swingshot::PlayerID;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// The identity is cached per process; each test starts as a fresh process would.
class PlayerIDTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerID::playerID.clear(); }
    void TearDown() override { PlayerID::playerID.clear(); }
};

// Sixteen bytes encode to 22 characters plus "==", 24 in all. The size test comes first because
// substr(22) throws on text shorter than that. The 22nd character can only be A, Q, g or w, at
// positions 0, 16, 32 and 48 of the alphabet.
bool IsStandardBase64Of16Bytes(const std::string& text) {
    if (text.size() != 24 || text.substr(22) != "==") return false;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t i = 0; i < 22; ++i) {
        if (alphabet.find(text[i]) == std::string::npos) return false;
    }
    // 16 bytes leave the last four bits of the 22nd character zero.
    return alphabet.find(text[21]) % 16 == 0;
}

}  // namespace

TEST_F(PlayerIDTest, FirstUseCreatesAndStoresABase64Guid) {
    TestEngine t;
    ASSERT_FALSE(PlayerPrefs::HasKey("playerID"));
    const std::string id = PlayerID::GetID();
    EXPECT_TRUE(IsStandardBase64Of16Bytes(id)) << id;
    EXPECT_EQ(PlayerPrefs::GetString("playerID"), id);
    EXPECT_EQ(PlayerID::playerID, id);
    EXPECT_EQ(PlayerID::GetID(), id);
}

TEST_F(PlayerIDTest, LaterRunsReturnTheStoredIdentity) {
    TempDir dir;
    std::string first;
    {
        TestEngine t(1, dir.path());
        first = PlayerID::GetID();
    }
    // Otherwise the cached value could satisfy the check without the stored one being read.
    PlayerID::playerID.clear();
    TestEngine t(1, dir.path());
    EXPECT_EQ(PlayerID::GetID(), first);
}

TEST_F(PlayerIDTest, StoredIdentityIsUsedAsItIs) {
    TestEngine t;
    PlayerPrefs::SetString("playerID", "kept-from-an-older-build");
    EXPECT_EQ(PlayerID::GetID(), "kept-from-an-older-build");
    EXPECT_EQ(PlayerPrefs::GetString("playerID"), "kept-from-an-older-build");
}

TEST_F(PlayerIDTest, EmptyStoredIdentityIsReplaced) {
    TestEngine t;
    // The key exists but holds nothing, so its presence alone must not count as an identity.
    PlayerPrefs::SetString("playerID", "");
    const std::string id = PlayerID::GetID();
    EXPECT_TRUE(IsStandardBase64Of16Bytes(id)) << id;
    EXPECT_EQ(PlayerPrefs::GetString("playerID"), id);
}

TEST_F(PlayerIDTest, DevicesGetDifferentIdentitiesWhateverTheGameSeed) {
    std::string a, b;
    {
        // Both engines get seed 7, so identities drawn from the seeded game generator would come
        // out equal.
        TestEngine t(7);
        a = PlayerID::GetID();
    }
    PlayerID::playerID.clear();
    {
        TestEngine t(7);
        b = PlayerID::GetID();
    }
    EXPECT_NE(a, b);
}
