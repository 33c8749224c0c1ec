/*
 * Plays the end of a match against a real preference store in a temporary folder. Each screen test
 * fills the static GameInfo roster, opens the scene, and compares the stored values with what the
 * labels and counters show as time is advanced. The roster has to be ready before the scene opens,
 * because the result is granted on opening. Further tests check how the outcome is read from the
 * roster and how scores are written as text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "app/GameOverScreen.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "kit/GameInfo.h"
#include "kit/SceneNames.h"
#include "kit/ui/Counter.h"
#include "match/GameOverUI.h"
#include "progression/KeyManager.h"
#include "progression/PlayerProfile.h"
#include "support/TestEngine.h"

using namespace swingshot;
using engine::PlayerPrefs;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Who is reported as the winner. NoType is a roster member whose player type is None, Stranger an
// id that is not in the roster, and Nobody means that no report is made.
enum class Winner { Local, Opponent, Bot, NoType, Nobody, Stranger };

/// A head-to-head roster: the local player "me" against "them", with `winner` reported.
void FillRoster(Winner winner, int32_t localTrophies = 1) {
    // The roster is static and outlives a test, so players and results of the one before must go
    // first.
    GameInfo::Reset();
    GameInfo::PlayerInRoom("me", "Me", 0, PlayerType::Local, localTrophies);
    const PlayerType them = winner == Winner::Bot ? PlayerType::OpponentBot
                            : winner == Winner::NoType ? PlayerType::None
                                                       : PlayerType::Opponent;
    GameInfo::PlayerInRoom("them", "Them", 1, them, 14);
    // The half point shows two things: the screen prints 42.5, while the stored point total takes
    // 42.
    GameInfo::UpdatePlayerScore("me", 42.5f);
    GameInfo::UpdatePlayerScore("them", 17.0f);
    switch (winner) {
        case Winner::Local: GameInfo::ReportWinner("me"); break;
        case Winner::Opponent:
        case Winner::Bot:
        case Winner::NoType: GameInfo::ReportWinner("them"); break;
        case Winner::Stranger: GameInfo::ReportWinner("someone-else"); break;
        case Winner::Nobody: break;
    }
}

struct OutcomeCase {
    const char* name;
    Winner winner;
    MatchOutcome outcome;
};
// Found by GoogleTest through its name and signature; failures then print the case's name instead
// of its raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class GameOverOutcome : public testing::TestWithParam<OutcomeCase> {};

// A bot's win counts as the opponent's. A missing winner, an unknown one and one without a type
// all read as a draw.
TEST_P(GameOverOutcome, IsReadFromTheRoster) {
    FillRoster(GetParam().winner);
    EXPECT_EQ(GameOverUI::ReadOutcome(), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameOverOutcome,
                         testing::Values(OutcomeCase{"LocalWinner", Winner::Local, MatchOutcome::LocalWin},
                                         OutcomeCase{"OpponentWinner", Winner::Opponent, MatchOutcome::OpponentWin},
                                         OutcomeCase{"BotWinner", Winner::Bot, MatchOutcome::OpponentWin},
                                         OutcomeCase{"WinnerOfNoTypeIsADraw", Winner::NoType, MatchOutcome::Draw},
                                         OutcomeCase{"NoWinnerReportedIsADraw", Winner::Nobody, MatchOutcome::Draw},
                                         OutcomeCase{"WinnerOutsideTheRosterIsADraw", Winner::Stranger, MatchOutcome::Draw}),
                         [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST(GameOverScore, IsTheShortestTextThatReadsBackAsTheSameNumber) {
    EXPECT_EQ(GameOverUI::ScoreText(0.0f), "0");
    EXPECT_EQ(GameOverUI::ScoreText(17.0f), "17");
    EXPECT_EQ(GameOverUI::ScoreText(42.5f), "42.5");
    // The float nearest to 0.1 is about 0.10000000149, yet the short text is enough to read the
    // same float back.
    EXPECT_EQ(GameOverUI::ScoreText(0.1f), "0.1");
}

/// The game-over scene opened on a data directory, as the connection screens open it.
struct GameOverView {
    explicit GameOverView(const TempDir& dir) : t(1, dir.path()) {
        t.engine().scenes().Register(scenes::kGameOver, BuildGameOverScreen);
    }
    // Loads the scene anew on each call and runs two frames, so the result is already granted on
    // return. Use the returned reference only until the next Open.
    GameOverUI& Open() {
        t.engine().scenes().LoadScene(scenes::kGameOver);
        t.Frame(2);
        GameOverUI* ui = t.scene().FindObjectOfType<GameOverUI>(true);
        if (!ui) throw std::logic_error("the scene has no GameOverUI");
        return *ui;
    }
    TestEngine t;
};

TEST(GameOverScreen, AWinIsStoredAtOnceAndShownArrivingTrophyFirstThenCoinsAndKey) {
    TempDir dir;
    GameOverView s(dir);
    FillRoster(Winner::Local);
    GameOverUI& ui = s.Open();
    // All of it is in the store before anything is shown.
    EXPECT_EQ(PlayerPrefs::GetInt("numTrophies"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("gamesPlayed"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("wins"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("totalPoints"), 42);
    EXPECT_TRUE(ui.grantedNow());
    EXPECT_EQ(PlayerProfile::Instance->coins(), 5) << "the live profile and keys read what was stored";
    EXPECT_EQ(PlayerProfile::Instance->numTrophies(), 3);
    EXPECT_EQ(KeyManager::Instance->numKeys(), 1);
    EXPECT_EQ(ui.addedTrophiesText->text, "+2");
    EXPECT_EQ(ui.coinEarnings->text, "+5");
    EXPECT_EQ(ui.localScoreText->text, "42.5");
    EXPECT_EQ(ui.opponentScoreText->text, "17");
    EXPECT_EQ(ui.localTrophyCount->value(), 1) << "the count before the result until the trophy lands";
    EXPECT_EQ(ui.opponentTrophyCount->value(), 14);
    EXPECT_FALSE(ui.bottomButtons->activeSelf());
    EXPECT_FALSE(ui.victoryGroup->activeSelf());

    // Just past the reveal, which comes `delay` seconds after opening.
    s.t.Seconds(ui.delay + 0.1f);
    EXPECT_TRUE(ui.youWonText->activeSelf());
    EXPECT_EQ(ui.trophyDifferenceText->text, "+2");
    // This ends 2.4 s after the reveal, 0.1 s before the trophy lands, so the old count and the
    // hidden buttons are still expected.
    s.t.Seconds(2.3f);  // the trophy grows (0.5 s), waits (1 s) and is still flying
    EXPECT_EQ(ui.localTrophyCount->value(), 1);
    EXPECT_FALSE(ui.bottomButtons->activeSelf());
    s.t.Seconds(0.2f);  // landed, 2.5 s after the reveal
    EXPECT_EQ(ui.localTrophyCount->value(), 3);
    EXPECT_TRUE(ui.bottomButtons->activeSelf());
    EXPECT_TRUE(ui.victoryGroup->activeSelf());
    EXPECT_EQ(ui.coinCounter->value(), 5);
    EXPECT_EQ(ui.keyCounter->value(), 1);
}

// A grant belongs to a result, not to an opening of the screen. Reopening grants nothing until
// BeginMatch starts a new result, even with an unchanged roster.
TEST(GameOverScreen, TheSameResultShownAgainGrantsNothingAndTheNextMatchsResultDoes) {
    TempDir dir;
    GameOverView s(dir);
    FillRoster(Winner::Local);
    s.Open();
    // Long enough for the whole victory sequence to finish before the screen is opened again.
    s.t.Seconds(4);
    GameOverUI& again = s.Open();
    EXPECT_FALSE(again.grantedNow());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("gamesPlayed"), 1);
    EXPECT_EQ(again.localTrophyCount->value(), 3) << "shows what the player holds";
    EXPECT_EQ(again.coinCounter->value(), 5);

    GameInfo::BeginMatch();  // a rematch: same roster, new result
    GameOverUI& next = s.Open();
    EXPECT_TRUE(next.grantedNow());
    // Two grants of five coins and one key each: the reopening in between added nothing.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("gamesPlayed"), 2);
}

// Trophies held before the loss, those left after it, and the difference the screen prints.
struct LossCase {
    const char* name;
    int32_t held;
    int32_t after;
    const char* shown;
};
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class GameOverLoss : public testing::TestWithParam<LossCase> {};

// A first-league win brings two trophies, so a loss there costs one.
TEST_P(GameOverLoss, TakesHalfTheStakeButNeverGoesBelowZero) {
    const LossCase& c = GetParam();
    TempDir dir;
    GameOverView s(dir);
    PlayerPrefs::SetInt("numTrophies", c.held);
    // The roster and the store get the same count, because the screen draws on the match's roster
    // while the result is written to the store.
    FillRoster(Winner::Opponent, c.held);
    GameOverUI& ui = s.Open();
    // The fallback of -99 tells a missing key from a stored 0, which two of the cases expect.
    EXPECT_EQ(PlayerPrefs::GetInt("numTrophies", -99), c.after);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("numKeys"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("gamesPlayed"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("wins"), 0);
    s.t.Seconds(ui.delay + 0.1f);
    EXPECT_EQ(ui.trophyDifferenceText->text, c.shown);
    EXPECT_TRUE(ui.bottomButtons->activeSelf()) << "at once on a loss";
    EXPECT_FALSE(ui.victoryGroup->activeSelf());
    EXPECT_EQ(ui.localTrophyCount->value(), c.after);
}

// With 45 trophies the loss is 3, leaving 42. With none held nothing can be taken, and the text is
// "-0" rather than "-1".
INSTANTIATE_TEST_SUITE_P(Cases, GameOverLoss,
                         testing::Values(LossCase{"FirstLeague", 5, 4, "-1"}, LossCase{"LastTrophy", 1, 0, "-1"},
                                         LossCase{"NoneLeft", 0, 0, "-0"}, LossCase{"ThirdLeague", 45, 42, "-3"}),
                         [](const testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

TEST(GameOverScreen, ADrawOrNoWinnerCountsANonWinAndMovesNoTrophies) {
    for (Winner w : {Winner::NoType, Winner::Nobody}) {
        // A fresh folder for each round; otherwise the second would count two games played.
        TempDir dir;
        GameOverView s(dir);
        FillRoster(w);
        GameOverUI& ui = s.Open();
        s.t.Seconds(ui.delay + 0.1f);
        // The fallback equals the starting count, so this holds whether the key was left out or
        // written unchanged.
        EXPECT_EQ(PlayerPrefs::GetInt("numTrophies", 1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("gamesPlayed"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("wins"), 0);
        EXPECT_EQ(ui.trophyDifferenceText->text, "+0");
        EXPECT_TRUE(ui.bottomButtons->activeSelf());
        EXPECT_FALSE(ui.victoryGroup->activeSelf());
    }
}

// A result is stored whole or not at all: when one value does not fit, the game count and the mark
// of the rewarded result stay out too.
TEST(GameOverScreen, AResultTheStoreCannotTakeIsGrantedNotAtAllAndLeavesTheWayOut) {
    TempDir dir;
    GameOverView s(dir);
    // One below the largest 32-bit value, so five more coins would pass it by four.
    PlayerPrefs::SetInt("coins", 2147483646);  // the victory coins would not fit
    FillRoster(Winner::Local);
    GameOverUI& ui = s.Open();
    s.t.Seconds(4);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2147483646);
    EXPECT_FALSE(PlayerPrefs::HasKey("gamesPlayed")) << "none of the result, not part of it";
    EXPECT_FALSE(PlayerPrefs::HasKey(kRewardedResultKey));
    // A failed grant must not trap the player: the buttons appear although no victory is shown.
    EXPECT_TRUE(ui.bottomButtons->activeSelf());
    EXPECT_FALSE(ui.youWonText->activeSelf());
}

TEST(GameOverScreen, WithoutARosterItGrantsNothingAndKeepsTheWayOut) {
    TempDir dir;
    GameOverView s(dir);
    // No players and no result, as when the scene is opened without a match.
    GameInfo::Reset();
    GameOverUI& ui = s.Open();
    s.t.Seconds(2);
    EXPECT_FALSE(PlayerPrefs::HasKey("gamesPlayed"));
    // Without the mark, this empty opening does not count as a rewarded result.
    EXPECT_FALSE(PlayerPrefs::HasKey(kRewardedResultKey));
    EXPECT_TRUE(ui.bottomButtons->activeSelf());
    EXPECT_NE(s.t.scene().Find("MainMenuButton"), nullptr);
}

}  // namespace
