// The HUD's texts, the leaderboard's order and marker, and the panel slide, on the real game
// scene run headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/GameUI.h"
#include "match/InGameLeaderboard.h"
#include "match/LeaderboardPlayerUI.h"
#include "match/RoundManager.h"
#include "match/RoundRules.h"
#include "match/StatsDebugMenu.h"
#include "progression/PlayerProfile.h"
#include "support/TestEngine.h"

using namespace swingshot;

namespace {

// Checks the HUD's wording, the leaderboard's row order and marker, and the panel slide by reading
// live objects, with no window or pixels involved. The fixture loads the real game scene into its
// own engine and runs a frame, and its accessors then look the singletons up again on each call.
// Tests set points or round state by hand, call a HUD or leaderboard operation, and step frames
// where the result depends on the per-frame update or on elapsed time. The text helpers and the
// statistics lines need no match, so their tests do without the fixture.
struct Hud : ::testing::Test {
    testing_support::TestEngine t;
    // The scene has to be registered before it is loaded, and the instances are checked only after
    // a frame has run. A fatal failure here makes GoogleTest skip the test body, so no test goes
    // on to dereference a null instance.
    void SetUp() override {
        GameSceneOptions options;
        options.localGolferIsBot = true;
        RegisterMatchScenes(t.engine(), options);
        t.engine().scenes().LoadScene(kGameSceneName);
        t.Frame();
        ASSERT_NE(GameManager::Instance, nullptr);
        ASSERT_NE(InGameLeaderboard::Instance, nullptr);
    }
    GameUI& ui() { return *GameManager::Instance->gameUI; }
    RoundManager& round() { return *GameManager::Instance->roundManager; }
    InGameLeaderboard& board() { return *InGameLeaderboard::Instance; }
    /// The golfers in the order the leaderboard shows them, top first, and where the marker sits.
    std::vector<PlayerController*> Shown() {
        // Sorting by sibling index gives the order on screen. The marker is a sibling of the rows,
        // so the indices have a gap: with eight rows and the marker at 7, the rows hold 0 to 6 and
        // 8. Only their relative order matters here.
        std::vector<std::pair<int, PlayerController*>> rows;
        for (LeaderboardPlayerUI* r : board().spawnedLeaderboardPlayers) {
            rows.emplace_back(r->transform().GetSiblingIndex(), r->playerController);
        }
        std::sort(rows.begin(), rows.end());
        std::vector<PlayerController*> out;
        for (auto& [index, p] : rows) out.push_back(p);
        return out;
    }
    int MarkerIndex() { return board().elimMarker->transform().GetSiblingIndex(); }
};

}  // namespace

TEST(HudTexts, RemainingAndPlaceLines) {
    // Exactly 1 is the special case; 0 still reads as a count.
    const struct {
        int remaining;
        const char* text;
    } remaining[] = {{1, "WINNER"}, {0, "0剩余"}, {2, "2剩余"}, {8, "8剩余"}, {11, "11剩余"}};
    for (const auto& c : remaining) EXPECT_EQ(GameUI::RemainingText(c.remaining), c.text) << c.remaining;

    const struct {
        int place;
        const char* text;
    } places[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {8, "8th"},
                  {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21th"}, {22, "22th"}};
    for (const auto& c : places) EXPECT_EQ(GameUI::PlaceText(c.place), c.text) << c.place;
}

TEST_F(Hud, StartsWithTheTitleAndOnlyTheMenuShowing) {
    EXPECT_EQ(ui().remainingText->text, "LINKS BRAWL");
    EXPECT_TRUE(ui().menuContainer->activeSelf());
    for (engine::GameObject* hidden : {&ui().playButton->gameObject(), &ui().continueButton->gameObject(),
                                       &ui().takeShotButton->gameObject(), ui().windContainer,
                                       &ui().roundText->gameObject(), &ui().waitingText->gameObject(),
                                       ui().wonContainer, ui().eliminatedContainer, board().root}) {
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name;
    }
    EXPECT_EQ(ui().crownsCount->text, "0");
}

// Each call is read back at once, with no frame in between, so the operations must write their
// labels and switch their containers immediately.
TEST_F(Hud, OperationsWriteTheirLines) {
    ui().SetRemaining(1);
    EXPECT_EQ(ui().remainingText->text, "WINNER");
    ui().SetRemaining(0);
    EXPECT_EQ(ui().remainingText->text, "0剩余");
    ui().SetSpectatingName("Ace");
    EXPECT_EQ(ui().spectatingText->text, " Ace");
    ui().ShowEliminated(12);
    EXPECT_EQ(ui().placeText->text, "12th");
    EXPECT_TRUE(ui().eliminatedContainer->activeSelf());
    ui().ShowRoundText("回合2/3");
    EXPECT_TRUE(ui().roundText->gameObject().activeSelf());
    EXPECT_EQ(ui().roundText->text, "回合2/3");
    ui().HideRoundText();
    EXPECT_FALSE(ui().roundText->gameObject().activeSelf());
}

TEST_F(Hud, LeaderboardOrdersTiesAsTheCutWill) {
    std::vector<PlayerController*>& golfers = round().remainingPlayers;
    ASSERT_EQ(golfers.size(), 8u);
    // The order the round's ranking (and so the cut) gives, ties included.
    auto ranked = [&] {
        // Built from the current points on every call, so it can be compared again after scores
        // change. A standing's golfer is an index into the full players list, not into
        // remainingPlayers.
        std::vector<Standing> standings;
        for (PlayerController* p : golfers) standings.push_back(round().StandingOf(p));
        std::vector<PlayerController*> out;
        for (const Standing& s : RankStandings(standings)) out.push_back(round().players[s.golfer]);
        return out;
    };
    board().SetupRound();
    t.Frame();
    EXPECT_EQ(Shown(), ranked()) << "everyone at 0: the match's draw orders them";
    // This relies on the draw the fixture's engine makes: one that happened to match slot order
    // would fail here.
    EXPECT_NE(Shown(), golfers) << "not the slot order, which would always keep the lowest slots";

    // One clear leader, a three-way tie at 20 and four golfers left at 0.
    golfers[5]->points = 40;
    golfers[2]->points = 20;
    golfers[6]->points = 20;
    golfers[0]->points = 20;
    t.Frame();
    const std::vector<PlayerController*> shown = Shown();
    EXPECT_EQ(shown, ranked());
    EXPECT_EQ(shown[0], golfers[5]);
    // Positions 1 to 3 are compared as a set, because the order inside the tie is already covered
    // by the comparison with ranked().
    const std::set<PlayerController*> twenties(shown.begin() + 1, shown.begin() + 4);
    EXPECT_EQ(twenties, (std::set<PlayerController*>{golfers[0], golfers[2], golfers[6]}));
    // Entry 0 of the spawned list must now be the leader's row, so the list is reordered along
    // with the siblings and the score text follows the points.
    EXPECT_EQ(board().spawnedLeaderboardPlayers[0]->playerScoreText->text, "40");
}

TEST_F(Hud, MarkerSitsUnderTheSurvivorsOfEachRound) {
    const struct {
        int round;
        int index;
    } cases[] = {{0, 7}, {1, 4}, {2, 1}, {3, 0}, {5, 0}};
    // The index equals the number of rows above the marker: 7 go on from the first round, then 4,
    // then 1. Rounds past the last give 0.
    for (const auto& c : cases) EXPECT_EQ(InGameLeaderboard::MarkerSiblingIndex(c.round), c.index) << c.round;

    board().SetupRound();
    EXPECT_EQ(MarkerIndex(), 7);
    t.Frame();
    EXPECT_EQ(MarkerIndex(), 7) << "the per-frame reorder puts it back";
    // Laid out top-down: the marker's rectangle is below the seventh row and above the eighth.
    const auto top = [](engine::GameObject& o) { return o.GetComponent<engine::RectTransform>()->anchoredPosition.y; };
    const auto rows = board().spawnedLeaderboardPlayers;
    // Larger y is higher up, so a smaller value means further down the board.
    EXPECT_LT(top(*board().elimMarker), top(rows[6]->gameObject()));
    EXPECT_GT(top(*board().elimMarker), top(rows[7]->gameObject()));

    // Mimics the second round by hand: the list keeps its first four golfers and nobody is
    // eliminated through the match itself.
    round().roundNumber = 1;
    round().remainingPlayers.resize(4);
    board().SetupRound();
    t.Frame();
    EXPECT_EQ(board().spawnedLeaderboardPlayers.size(), 4u);
    // Rows left over from the first setup would show here as 8 + 4 + 1 = 13 children.
    EXPECT_EQ(board().root->transform().childCount(), 5) << "the old rows are gone; four rows and the marker";
    EXPECT_EQ(MarkerIndex(), 4) << "under all four: nobody is below the cut yet";
}

TEST_F(Hud, LeaderboardSlidesAsideAndBack) {
    engine::RectTransform& panel = *board().container;
    board().MakeSmall();
    // The repeated call must not push the panel further: the target is the fixed -155, not an
    // offset added each time.
    board().MakeSmall();
    t.Seconds(0.6f);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.x, -155.0f);
    EXPECT_FALSE(board().isBig);
    board().MakeBig();
    // Short enough to leave the slide back still running when the next call arrives; the 0.6
    // second waits let a slide finish.
    t.Seconds(0.25f);
    board().MakeSmall();
    t.Seconds(0.6f);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.x, -155.0f) << "a new slide replaces the running one";
    board().MakeBig();
    t.Seconds(0.6f);
    EXPECT_FLOAT_EQ(panel.anchoredPosition.x, 0.0f);
    EXPECT_TRUE(board().isBig);
}

TEST(StatsDebugMenuLines, FromTheProfileRecord) {
    testing_support::TestEngine t;
    PlayerProfile& p = t.Create("Profile").AddComponent<PlayerProfile>();
    StatsDebugMenu::Lines none = StatsDebugMenu::LinesFor(p);
    EXPECT_EQ(none.games, "0");
    EXPECT_EQ(none.winRate, "0%");
    EXPECT_EQ(none.pointsPerGame, "-") << "nothing to divide before the first game";
    EXPECT_EQ(none.levelsPerGame, "-");
    p.ReportResult(true, 1);
    p.ReportResult(false, 4);
    p.ReportResult(false, 6);
    const StatsDebugMenu::Lines three = StatsDebugMenu::LinesFor(p);
    EXPECT_EQ(three.games, "3");
    EXPECT_EQ(three.wins, "1");
    EXPECT_EQ(three.winRate, "33%");
    // The expected value is worked out from the profile's own total, so the test fixes the
    // averaging and rounding but not how many points a result earns. Dividing by 3.0 avoids
    // integer division before the rounding.
    EXPECT_EQ(three.pointsPerGame, std::to_string(static_cast<int>(std::lround(p.totalPoints() / 3.0))));
    EXPECT_EQ(three.levelsPerGame, "0.00");
}
