/*
 * Runs whole matches on the mini course and checks the round flow: who is cut, which places they
 * get, what the profile and analytics record, and how late shots are treated. Most tests reach
 * Shooting, set points or strike a ball, then step until a later state. Points are written
 * straight into the golfers, which makes the outcome of a cut independent of ball physics. Round
 * numbers and golfer slots both count from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/prefs/Analytics.h"
#include "match/MiniMatch.h"

using namespace match_test;

namespace {

/// Plays one round in which golfer i scores points[i], then lets the round flow eliminate.
void ScoreRound(MiniMatch& m, const std::vector<int>& points) {
    // Only overwrites the points; the cut happens later, as the caller steps the match. `points`
    // must not be longer than the list of golfers.
    for (size_t i = 0; i < points.size(); ++i) m.golfers[i]->points = points[i];
}

// Turns the remaining golfers into their slots, so a case can be written as plain numbers. Being a
// set, the result doesn't depend on the order of remainingPlayers.
std::set<int> Remaining(const MiniMatch& m) {
    std::set<int> out;
    for (auto* p : m.round->remainingPlayers) {
        out.insert(static_cast<int>(std::find(m.golfers.begin(), m.golfers.end(), p) - m.golfers.begin()));
    }
    return out;
}

struct CutCase;
// The test framework finds this overload by argument type and prints the case by name instead of
// dumping its bytes.
void PrintTo(const CutCase& c, std::ostream* os);

struct CutCase {
    const char* name;
    std::vector<int> points;
    std::vector<int> cutoffs;
    /// Remaining golfers after the first round; a set of alternatives when ties decide.
    std::vector<std::set<int>> remainingAfter;
    /// Place of each golfer after the first round (0: still in).
    std::vector<std::vector<int>> places;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(RoundCut, EliminatesTheLowestDownToTheCutoff) {
    const CutCase& c = GetParam();
    MiniMatchOptions o;
    // One golfer per entry, so ScoreRound sets the points of the whole field.
    o.golfers = static_cast<int>(c.points.size());
    o.cutoffs = c.cutoffs;
    MiniMatch m(o);
    m.StartShooting();
    ScoreRound(m, c.points);
    // Past the ranking and the cut, into the pause before the next round (or the end).
    ASSERT_TRUE(m.RunUntil(RoundManager::State::Eliminating));
    // Eliminating begins before the cut is done, so the loop waits for what follows it. With
    // cut-offs {1} that is GameOver, with {2, 1} it is round number 1. The 30 s limit keeps a
    // stuck round from hanging the test.
    const double end = m.t.engine().clock().time + 30;
    while (m.round->state != RoundManager::State::GameOver && m.round->roundNumber == 0 &&
           m.t.engine().clock().time < end) {
        m.t.Frame();
    }
    const std::set<int> remaining = Remaining(m);
    // The result only has to match one of the alternatives, since a draw decides between tied
    // golfers.
    EXPECT_NE(std::find(c.remainingAfter.begin(), c.remainingAfter.end(), remaining), c.remainingAfter.end())
        << c.name;
    std::vector<int> places;
    for (auto* p : m.golfers) places.push_back(p->place);
    EXPECT_NE(std::find(c.places.begin(), c.places.end(), places), c.places.end()) << c.name;
    ASSERT_EQ(m.round->rankings().size(), 1u);
    const auto& standings = m.round->rankings()[0].standings;
    for (size_t i = 1; i < standings.size(); ++i) EXPECT_GE(standings[i - 1].second, standings[i].second);
}

// In the first case two of four must go: the golfer on 0 comes fourth, and the draw makes slot 1
// or slot 2 third. In the second, three golfers with a cut-off of 3 lose nobody, so all places
// stay 0. In the third, 10 points come third and 20 second.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundCut,
    ::testing::Values(
        CutCase{
            "tie for the last place", {10, 5, 5, 0}, {2, 1}, {{0, 1}, {0, 2}}, {{0, 0, 3, 4}, {0, 3, 0, 4}}},
        CutCase{"cut-off not below the remaining count", {0, 10, 20}, {3, 1}, {{0, 1, 2}}, {{0, 0, 0}}},
        CutCase{"three left with a cut-off of 1", {30, 10, 20}, {1}, {{0}}, {{0, 3, 2}}}),
    [](const auto& info) {
        // Names of parameterised tests may not contain blanks or hyphens, so both become
        // underscores.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        std::replace(n.begin(), n.end(), '-', '_');
        return n;
    });

TEST(RoundFlow, ThreeLeftWithCutoffOneEndsTheMatchWithOneWinner) {
    MiniMatchOptions o;
    o.cutoffs = {1};
    MiniMatch m(o);
    m.StartShooting();
    ScoreRound(m, {30, 10, 20});
    ASSERT_TRUE(m.RunUntil(RoundManager::State::GameOver));
    ASSERT_EQ(m.round->GetWinner(), m.golfers[0]);
    ASSERT_EQ(m.round->eliminations().size(), 2u);
    EXPECT_EQ(m.round->eliminations()[0].player, m.golfers[1]);  // the lower goes first
    EXPECT_EQ(m.round->eliminations()[0].place, 3);
    EXPECT_EQ(m.round->eliminations()[1].place, 2);
    // The winner keeps place 0, the value for a golfer who was not eliminated, and does not get a
    // 1.
    EXPECT_EQ(m.golfers[0]->place, 0);
    EXPECT_EQ(m.session->winCount(), 1);
    EXPECT_EQ(m.session->loseCount(), 0);
    EXPECT_EQ(m.profile->wins(), 1);
}

TEST(RoundFlow, LocalGolferEliminatedSecondShowsPlaceTwoAndReportsThreePoints) {
    MiniMatchOptions o;
    o.golfers = 2;
    o.cutoffs = {1};
    MiniMatch m(o);
    m.StartShooting();
    ScoreRound(m, {5, 10});
    ASSERT_TRUE(m.RunUntil(RoundManager::State::GameOver));
    EXPECT_EQ(m.golfers[0]->place, 2);
    EXPECT_EQ(m.session->loseCount(), 1);
    EXPECT_EQ(m.session->winCount(), 0);
    EXPECT_EQ(m.profile->gamesPlayed(), 1);
    EXPECT_EQ(m.profile->wins(), 0);
    // The 3 are match points for coming second, separate from the 5 round points that the Round:0
    // event carries below.
    EXPECT_EQ(m.profile->totalPoints(), 3);
    const auto finished = engine::Analytics::Get().Find("gameFinished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].fields.at("score"), "3");
    EXPECT_EQ(finished[0].fields.at("completed"), "false");
    EXPECT_EQ(finished[0].fields.at("level"), "0");
    const auto rounds = engine::Analytics::Get().Find("design", "Round:0");
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].value, 5.0f);
    EXPECT_EQ(engine::Analytics::Get().Find("design", "FirstGameRound:0").size(), 1u);
}

TEST(RoundFlow, NextRoundResetsPointsAndStartsShootingAgain) {
    MiniMatchOptions o;
    o.cutoffs = {3, 1};
    MiniMatch m(o);
    m.StartShooting();
    ScoreRound(m, {1, 2, 3});
    // The round is still Shooting from the start, so waiting for Shooting alone would return at
    // once. Passing through Eliminating makes sure it is the second round that is seen.
    ASSERT_TRUE(m.RunUntil(RoundManager::State::Eliminating));
    ASSERT_TRUE(m.RunUntil(RoundManager::State::Shooting));
    EXPECT_EQ(m.round->roundNumber, 1);
    EXPECT_EQ(m.round->RoundText(), "回合2/2");
    for (auto* p : m.golfers) EXPECT_EQ(p->points, 0);
    EXPECT_TRUE(m.countdown->IsCountingDown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(RoundFlow, WithoutAMatchSessionTheRoundStartsDirectlyAndNoCountdownRuns) {
    MiniMatchOptions o;
    o.session = false;
    MiniMatch m(o);
    ASSERT_EQ(GameManager::Instance, nullptr);
    // The round is started directly because StartShooting goes through the session, which is null
    // here.
    m.round->StartGame();
    m.t.Seconds(1.0f);
    EXPECT_EQ(m.round->state, RoundManager::State::Shooting);
    EXPECT_FALSE(m.countdown->IsCountingDown());
    for (auto* p : m.golfers) {
        EXPECT_EQ(p->state, PlayerController::State::Idling);
        EXPECT_NE(p->currentTeeOffArea, nullptr);
    }
    // Six seconds in total is far longer than the configured countdown would take, so a round
    // still Shooting shows that no countdown is ending it.
    m.t.Seconds(5.0f);
    EXPECT_EQ(m.round->state, RoundManager::State::Shooting);
}

TEST(RoundFlow, RoundTextCountsRoundsFromOne) {
    MiniMatchOptions o;
    o.cutoffs = {2, 1, 1};
    MiniMatch m(o);
    EXPECT_EQ(m.round->RoundText(), "回合1/3");
    // Round number 3 lies past the three cut-offs, and the text then drops its numbers.
    m.round->roundNumber = 3;
    EXPECT_EQ(m.round->RoundText(), "回合");
}

/// A golfer strikes its ball just before the countdown ends: the round waits for it.
TEST(RoundFlow, BallStillRollingWhenTheCountdownEndsIsWaitedForAndGetsNoNextShot) {
    MiniMatchOptions o;
    o.cutoffs = {3, 1};
    // A single count of 1 s, of which StartShooting already uses 0.6 s, so the strike below falls
    // shortly before the end.
    o.countdownStart = 1;
    o.countdownInterval = 1.0f;
    MiniMatch m(o);
    m.StartShooting();
    PlayerController& p = *m.golfers[1];
    p.Aim();
    p.SetShotVelocity(Vec3(0, 8, 8));
    p.TakeShot(0);
    // Called directly, in place of the contact moment of the swing, so the strike doesn't depend
    // on animation timing.
    p.HitBall();
    ASSERT_TRUE(p.golfBall->hit);
    ASSERT_TRUE(m.RunUntil(RoundManager::State::Eliminating));
    m.t.Seconds(0.3f);
    EXPECT_FALSE(p.golfBall->HasStopped());
    EXPECT_TRUE(p.atStartingTeeOff);
    // The state has changed but nothing is ranked yet: the ranking waits for the moving ball.
    EXPECT_TRUE(m.round->rankings().empty());
    ASSERT_TRUE(m.RunUntil(RoundManager::State::Shooting, 60));
    ASSERT_EQ(m.round->rankings().size(), 1u);
    // Still one shot in the next round, so the golfer got no further shot after the late ball came
    // to rest.
    EXPECT_EQ(p.shotsTaken(), 1);
    EXPECT_EQ(p.state, PlayerController::State::Idling);
}

/// A swing that began just before the countdown ended reaches its contact afterwards.
TEST(RoundFlow, SwingContactAfterShootingEndedDoesNotStrike) {
    MiniMatchOptions o;
    o.cutoffs = {3, 1};
    MiniMatch m(o);
    m.StartShooting();
    PlayerController& p = *m.golfers[2];
    p.Aim();
    p.SetShotVelocity(Vec3(0, 8, 8));
    p.TakeShot(0);
    ASSERT_TRUE(m.RunUntil(RoundManager::State::Eliminating));
    p.HitBall();
    EXPECT_FALSE(p.golfBall->hit);
    // The shot was taken before the end but is not counted, as counting goes with the contact and
    // not with TakeShot.
    EXPECT_EQ(p.shotsTaken(), 0);
}

TEST(GameManager, SwapTeeOffsExchangesPosesStartsAndHeightsAndTheGolfersGoAlong) {
    MiniMatch m;
    TeeOff& a = *m.golfers[0]->teeOff;
    TeeOff& b = *m.golfers[1]->teeOff;
    // Build gives all starting pads the same moveInY, so the heights must differ here for an
    // exchange to be visible.
    a.moveInY = 5;
    b.moveInY = 9;
    // Copies taken before the swap, since the pads' own values are overwritten by it.
    const Vec3 pa = a.transform().position(), pb = b.transform().position();
    const Vec3 sa = a.startPos, sb = b.startPos;
    GameManager::SwapTeeOffs(a, b);
    EXPECT_EQ(a.transform().position(), pb);
    EXPECT_EQ(b.transform().position(), pa);
    EXPECT_EQ(a.startPos, sb);
    EXPECT_EQ(b.startPos, sa);
    EXPECT_EQ(a.moveInY, 9);
    EXPECT_EQ(b.moveInY, 5);
    // The golfer is a child of the first pad, so it ends up at the x where the second pad stood.
    EXPECT_EQ(m.golfers[0]->transform().position().x, pb.x);
}

TEST(GameManager, FirstGameEventsOnlyForAPlayerWithNoGamePlayed) {
    for (int played : {0, 1}) {
        MiniMatchOptions o;
        o.gamesPlayed = played;
        MiniMatch m(o);
        EXPECT_EQ(m.session->firstGame, played == 0);
        // Exactly one event in both passes of the loop, so the first match's events must not carry
        // over into the second.
        EXPECT_EQ(engine::Analytics::Get().Find("gameStarted").size(), 1u);
        m.StartShooting();
        PlayerController& local = *m.golfers[0];
        local.Aim();
        local.SetShotVelocity(Vec3(0, 4, 4));
        local.TakeShot(0);
        local.HitBall();
        ASSERT_TRUE(local.golfBall->hit);
        const size_t expected = played == 0 ? 1 : 0;
        EXPECT_EQ(engine::Analytics::Get().Find("design", "FirstGame:Start").size(), expected) << played;
        EXPECT_EQ(engine::Analytics::Get().Find("design", "FirstGame:Shoot").size(), expected) << played;
    }
}

}  // namespace
