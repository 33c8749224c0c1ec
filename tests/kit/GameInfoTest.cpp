/*
 * Checks the process-wide player roster through joins, leaves, removals, score updates and the
 * reported winner. Entries are found by identifier or by their place among the opponents, and are
 * handed out so that they remain readable after leaving the roster. Reporting a winner only stores
 * an identifier; who won is worked out later from the matching entry's type. Since all of this is
 * static, the fixture resets it on both sides of each test.
 */
#include <gtest/gtest.h>

#include "kit/GameInfo.h"

using swingshot::GameInfo;
using swingshot::PlayerType;

namespace {

// The roster is process-wide: every test starts from a fresh one.
class GameInfoTest : public ::testing::Test {
protected:
    void SetUp() override { GameInfo::Reset(); }
    // Resetting afterwards as well keeps this roster from leaking into tests outside the fixture.
    void TearDown() override { GameInfo::Reset(); }
};

}  // namespace

// Lookups on an empty roster give null, and with no winner reported neither side counts as having
// won.
TEST_F(GameInfoTest, StartsEmptyWithNoWinner) {
    EXPECT_TRUE(GameInfo::playerInfos.empty());
    EXPECT_EQ(GameInfo::winnerPlayerID, "");
    EXPECT_EQ(GameInfo::GetLocalPlayerInfo(), nullptr);
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(0), nullptr);
    EXPECT_EQ(GameInfo::GetWinnerPlayerInfo(), nullptr);
    EXPECT_FALSE(GameInfo::DidLocalPlayerWin());
    EXPECT_FALSE(GameInfo::DidOpponentPlayerWin());
}

TEST_F(GameInfoTest, NewEntryTakesAllValuesAndIsInRoom) {
    GameInfo::PlayerInRoom("abc", "Ann", 4, PlayerType::Opponent, 17);
    const auto p = GameInfo::GetPlayerInfo("abc");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->playerID, "abc");
    EXPECT_EQ(p->nickName, "Ann");
    EXPECT_EQ(p->skinIndex, 4);
    EXPECT_TRUE(p->inRoom);
    EXPECT_EQ(p->score, 0.0f);
    EXPECT_EQ(p->playerType, PlayerType::Opponent);
    EXPECT_EQ(p->numTrophies, 17);
}

// A known identifier never gets a second entry. The second join differs in every other value, so
// the checks show that only inRoom changes and the name, skin, type and trophies stay as first
// given.
TEST_F(GameInfoTest, RejoiningKeepsTheFirstValuesAndMarksInRoomAgain) {
    GameInfo::PlayerInRoom("abc", "Ann", 4, PlayerType::Opponent, 17);
    GameInfo::PlayerLeftRoom("abc");
    GameInfo::PlayerInRoom("abc", "Bob", 9, PlayerType::OpponentBot, 99);
    ASSERT_EQ(GameInfo::playerInfos.size(), 1u);
    const auto p = GameInfo::GetPlayerInfo("abc");
    EXPECT_TRUE(p->inRoom);
    EXPECT_EQ(p->nickName, "Ann");
    EXPECT_EQ(p->skinIndex, 4);
    EXPECT_EQ(p->playerType, PlayerType::Opponent);
    EXPECT_EQ(p->numTrophies, 17);
}

TEST_F(GameInfoTest, LeftPlayersStayInTheRosterRemovedOnesDoNot) {
    GameInfo::PlayerInRoom("me", "Me", 0, PlayerType::Local, 1);
    GameInfo::PlayerInRoom("a", "A", 0, PlayerType::Opponent, 1);
    GameInfo::PlayerInRoom("b", "B", 0, PlayerType::Opponent, 1);

    GameInfo::PlayerLeftRoom("a");
    const auto a = GameInfo::GetPlayerInfo("a");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->inRoom);
    // Leaving does not shift opponent indices: "a" still holds place 0, ahead of "b".
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(0), a);

    GameInfo::RemovePlayer("a");
    EXPECT_EQ(GameInfo::GetPlayerInfo("a"), nullptr);
    // Removal does close the gap, so "b" moves from opponent 1 to opponent 0. An opponent index
    // should not be kept across a removal.
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(0)->playerID, "b");
    ASSERT_EQ(GameInfo::playerInfos.size(), 2u);
    EXPECT_EQ(GameInfo::playerInfos[0]->playerID, "me");
    EXPECT_EQ(GameInfo::playerInfos[1]->playerID, "b");
    // The removed entry is still readable through the reference handed out earlier.
    EXPECT_EQ(a->nickName, "A");
}

// Leaving, removing or scoring an unknown player is silently ignored and must not create an entry.
TEST_F(GameInfoTest, UnknownIdentifiersChangeNothing) {
    GameInfo::PlayerInRoom("me", "Me", 0, PlayerType::Local, 1);
    GameInfo::PlayerLeftRoom("nobody");
    GameInfo::RemovePlayer("nobody");
    GameInfo::UpdatePlayerScore("nobody", 5.0f);
    GameInfo::UpdatePlayerScore("ME", 5.0f);  // ordinal comparison: case matters
    ASSERT_EQ(GameInfo::playerInfos.size(), 1u);
    EXPECT_TRUE(GameInfo::playerInfos[0]->inRoom);
    EXPECT_EQ(GameInfo::playerInfos[0]->score, 0.0f);

    GameInfo::UpdatePlayerScore("me", 12.5f);
    EXPECT_EQ(GameInfo::GetLocalPlayerInfo()->score, 12.5f);
}

// Opponent indices count the non-local entries in joining order, skipping "me": none is 0, opp is
// 1 and bot1 is 2. Type None is counted here although it is not an opponent type by name. An index
// outside that range gives null.
TEST_F(GameInfoTest, EveryNonLocalTypeCountsAsAnOpponent) {
    GameInfo::PlayerInRoom("me", "Me", 0, PlayerType::Local, 1);
    GameInfo::PlayerInRoom("none", "N", 0, PlayerType::None, 1);
    GameInfo::PlayerInRoom("opp", "O", 0, PlayerType::Opponent, 1);
    GameInfo::PlayerInRoom("bot1", "Bot", 0, PlayerType::OpponentBot, 1);
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(0)->playerID, "none");
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(1)->playerID, "opp");
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(2)->playerID, "bot1");
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(3), nullptr);
    EXPECT_EQ(GameInfo::GetOpponentPlayerInfo(-1), nullptr);
    EXPECT_EQ(GameInfo::GetLocalPlayerInfo()->playerID, "me");
}

// Two rows answer false to both questions: a winner of type None, which has an entry but belongs
// to neither side, and "stranger", which has none. Both false therefore does not mean that no
// winner was reported. Note that None counts as an opponent for indexing but not for winning.
TEST_F(GameInfoTest, WinnerTypeDecidesWhoWon) {
    GameInfo::PlayerInRoom("me", "Me", 0, PlayerType::Local, 1);
    GameInfo::PlayerInRoom("opp", "O", 0, PlayerType::Opponent, 1);
    GameInfo::PlayerInRoom("bot1", "Bot", 0, PlayerType::OpponentBot, 1);
    GameInfo::PlayerInRoom("none", "N", 0, PlayerType::None, 1);

    struct Case {
        const char* winner;
        bool hasEntry, localWon, opponentWon;
    };
    const Case cases[] = {
        {"me", true, true, false},    {"opp", true, false, true},        {"bot1", true, false, true},
        {"none", true, false, false}, {"stranger", false, false, false},
    };
    for (const Case& c : cases) {
        GameInfo::ReportWinner(c.winner);
        // The identifier is stored as given, even when the roster has no such player.
        EXPECT_EQ(GameInfo::winnerPlayerID, c.winner);
        const auto w = GameInfo::GetWinnerPlayerInfo();
        EXPECT_EQ(w != nullptr, c.hasEntry) << c.winner;
        if (w) {
            EXPECT_EQ(w->playerID, c.winner);
        }
        EXPECT_EQ(GameInfo::DidLocalPlayerWin(), c.localWon) << c.winner;
        EXPECT_EQ(GameInfo::DidOpponentPlayerWin(), c.opponentWon) << c.winner;
    }
}

// A screen still holding an entry from the last game must keep seeing its values, so Reset drops
// entries from the roster without clearing them.
TEST_F(GameInfoTest, ResetStartsANewRosterWithoutTouchingHandedOutEntries) {
    GameInfo::PlayerInRoom("me", "Me", 3, PlayerType::Local, 7);
    GameInfo::UpdatePlayerScore("me", 40.0f);
    GameInfo::ReportWinner("me");
    const auto before = GameInfo::GetLocalPlayerInfo();

    GameInfo::Reset();
    EXPECT_TRUE(GameInfo::playerInfos.empty());
    EXPECT_EQ(GameInfo::winnerPlayerID, "");
    EXPECT_EQ(GameInfo::GetPlayerInfo("me"), nullptr);
    EXPECT_FALSE(GameInfo::DidLocalPlayerWin());

    EXPECT_EQ(before->nickName, "Me");
    EXPECT_EQ(before->skinIndex, 3);
    EXPECT_EQ(before->score, 40.0f);
    EXPECT_TRUE(before->inRoom);

    // A new entry under the same identifier is a different object.
    GameInfo::PlayerInRoom("me", "Again", 0, PlayerType::Local, 1);
    // The old entry is still held through before, so reuse of the identifier must neither return
    // nor overwrite it.
    EXPECT_NE(GameInfo::GetLocalPlayerInfo(), before);
    EXPECT_EQ(before->nickName, "Me");
}
