/*
 * Plays whole matches without a player, with a bot in the local golfer's seat, and checks them
 * from two sides. PlayWatched samples the live round state through a callback while the match
 * runs, then reads the finished rounds, places and win count from GameManager::Instance before its
 * engine goes out of scope. The first test checks those figures against the rules and plays the
 * same seed again; the second parses the JSON lines the match returned.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "course/GolfBall.h"
#include "course/MapManager.h"
#include "engine/loop/Engine.h"
#include "golfers/PlayerController.h"
#include "kit/MatchContent.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/HeadlessMatch.h"
#include "match/RoundManager.h"

using namespace swingshot;

namespace {

/// What a watcher saw during one whole bot match.
struct Watched {
    HeadlessMatchResult result;
    int strikesOutsideShooting = 0;
    int strikes = 0;
    std::vector<size_t> rankingSizes;
    std::vector<size_t> remainingAfterRound;
    std::vector<bool> allStoppedAtRanking;
    // Keyed by finishing place. The winner has place 0 and is counted in `winners` instead, so
    // eight golfers fill seven keys, 2 to 8.
    std::map<int, int> placeCounts;
    int winners = 0;
    int winsReported = 0, lossesReported = 0;
};

// Resets the static map index before building the engine; it outlives an engine, so a second run
// in the same process would otherwise not start from the same state, and the replay check relies
// on that.
Watched PlayWatched(uint64_t seed) {
    // A fresh run of the app: no course was played before.
    MapManager::lastIdx = -1;
    engine::Engine eng(engine::EngineConfig{seed, {}});
    GameSceneOptions options;
    options.localGolferIsBot = true;
    RegisterMatchScenes(eng, options);
    Watched w;
    std::map<const GolfBall*, bool> wasHit;
    w.result = PlayHeadlessMatch(eng, 60ull * 60 * 30, [&] {
        RoundManager& round = *GameManager::Instance->roundManager;
        for (PlayerController* p : round.players) {
            const bool hit = p->golfBall->hit;
            // Counts only the change from not hit to hit, so a ball that stays hit over several
            // calls is one strike. A ball met for the first time reads as not hit, because the map
            // creates a missing entry as false.
            if (hit && !wasHit[p->golfBall]) {
                ++w.strikes;
                if (round.state != RoundManager::State::Shooting) ++w.strikesOutsideShooting;
            }
            wasHit[p->golfBall] = hit;
        }
    });
    RoundManager& round = *GameManager::Instance->roundManager;
    // `players` still holds the eliminated golfers after the match, so the survivors are worked
    // out by subtraction: from 8, three eliminations bearing the first round's number leave 5, and
    // the next round subtracts from there.
    size_t remaining = round.players.size();
    for (const auto& ranking : round.rankings()) {
        w.rankingSizes.push_back(ranking.standings.size());
        w.allStoppedAtRanking.push_back(ranking.allBallsStopped);
        for (const auto& e : round.eliminations()) remaining -= e.round == ranking.round ? 1 : 0;
        w.remainingAfterRound.push_back(remaining);
    }
    for (PlayerController* p : round.players) {
        if (p->place == 0)
            ++w.winners;
        else
            ++w.placeCounts[p->place];
    }
    w.winsReported = GameManager::Instance->winCount();
    w.lossesReported = GameManager::Instance->loseCount();
    return w;
}

TEST(WholeMatch, FixedSeedKeepsTheRulesAndReplaysExactly) {
    const Watched first = PlayWatched(42);
    const std::vector<int>& cutoffs = MatchContent::Default().roundPlayerCutoff;

    EXPECT_EQ(first.winners, 1);
    for (int place = 2; place <= 8; ++place)
        EXPECT_EQ(first.placeCounts.count(place) ? first.placeCounts.at(place) : 0, 1) << place;
    EXPECT_EQ(first.placeCounts.size(), 7u);
    ASSERT_EQ(first.remainingAfterRound.size(), cutoffs.size());
    // Chains the rounds: each one must rank exactly the golfers the previous one left, starting
    // from all eight.
    size_t before = 8;
    for (size_t r = 0; r < cutoffs.size(); ++r) {
        EXPECT_EQ(first.rankingSizes[r], before) << "round " << r;
        EXPECT_EQ(first.remainingAfterRound[r], static_cast<size_t>(cutoffs[r])) << "round " << r;
        EXPECT_TRUE(first.allStoppedAtRanking[r]) << "round " << r;
        before = first.remainingAfterRound[r];
    }
    EXPECT_GT(first.strikes, 24);  // every golfer of every round shoots
    EXPECT_EQ(first.strikesOutsideShooting, 0);
    // The seed decides whether the local golfer wins, so only the sum is fixed: one result,
    // reported once.
    EXPECT_EQ(first.winsReported + first.lossesReported, 1);
    EXPECT_GT(first.result.physicsSteps, first.result.frames / 2);

    const Watched second = PlayWatched(42);
    EXPECT_EQ(first.result.lines, second.result.lines);
    EXPECT_EQ(first.result.frames, second.result.frames);
}

TEST(WholeMatch, OutputIsOneJsonObjectPerLineEndingWithTheSummary) {
    const Watched w = PlayWatched(3);
    ASSERT_FALSE(w.result.lines.empty());
    int rounds = 0, eliminations = 0;
    for (size_t i = 0; i < w.result.lines.size(); ++i) {
        const auto j = nlohmann::json::parse(w.result.lines[i]);
        const std::string type = j.at("type");
        if (type == "round") {
            ++rounds;
            EXPECT_EQ(j.at("round").get<int>(), rounds);
            for (const auto& entry : j.at("ranking")) {
                EXPECT_TRUE(entry.contains("name"));
                EXPECT_TRUE(entry.at("points").is_number_integer());
            }
        } else if (type == "elimination") {
            ++eliminations;
            // Places are handed out from the bottom: the first elimination is 9 - 1 = 8th, the
            // seventh 9 - 7 = 2nd.
            EXPECT_EQ(j.at("place").get<int>(), 9 - eliminations);
        } else {
            EXPECT_EQ(type, "summary");
            EXPECT_EQ(i, w.result.lines.size() - 1);
            EXPECT_EQ(j.at("places").size(), 8u);
            EXPECT_GT(j.at("gameSeconds").get<double>(), 60.0);
            EXPECT_GT(j.at("frames").get<int>(), 0);
            EXPECT_GT(j.at("physicsSteps").get<int>(), 0);
        }
    }
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(eliminations, 7);
}

}  // namespace
