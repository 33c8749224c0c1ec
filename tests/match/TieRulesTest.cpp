/*
 * Checks how ties are settled, first on bare standings and then in a full match. Golfers are
 * ordered by round points, then match points, then a draw computed from seed, round and name, so
 * no slot is favoured and equal inputs give equal draws. The name test belongs here too, since the
 * draw takes the name as input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "match/DistinctNames.h"
#include "match/MiniMatch.h"
#include "match/RoundRules.h"

using namespace swingshot;

namespace {

// A standing lists the slot, the round points, the match points and the draw, in that order.
struct RankCase {
    const char* name;
    std::vector<Standing> standings;
    /// Slots best first.
    std::vector<int> order;
};

// Lets the test framework print a failing case by its name.
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

class RankOrder : public ::testing::TestWithParam<RankCase> {};

}  // namespace

TEST_P(RankOrder, RoundPointsThenMatchPointsThenTheDraw) {
    const RankCase& c = GetParam();
    std::vector<int> order;
    for (const Standing& s : RankStandings(c.standings)) order.push_back(s.golfer);
    EXPECT_EQ(order, c.order);
}

// In the first case slot 0 comes last with 5 round points despite its 90 match points. In the
// third all points are equal and the lower draw wins: 3, 5, 7 gives slots 1, 2, 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankOrder,
    ::testing::Values(
        RankCase{"round points first", {{0, 5, 90, 1}, {1, 20, 20, 9}, {2, 10, 10, 0}}, {1, 2, 0}},
        RankCase{"match points break a tie of round points", {{0, 10, 10, 1}, {1, 10, 30, 9}}, {1, 0}},
        RankCase{"the draw breaks what is still tied, not the slot", {{0, 0, 0, 7}, {1, 0, 0, 3}, {2, 0, 0, 5}},
                 {1, 2, 0}}),
    [](const auto& info) {
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        std::replace(n.begin(), n.end(), ',', '_');
        return n;
    });

TEST(RoundRanking, DrawFavoursNoSlot) {
    // A full eight-way tie over many matches: each slot should come out on top an eighth of the
    // time (chi-squared with 7 degrees of freedom, critical value 18.475 at 1 %).
    const std::array<const char*, 8> names = {"Ada", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal"};
    std::array<int, 8> top{};
    constexpr int kMatches = 8000;
    // The seeds are fixed, so the test gives the same result on each run and can't fail by chance.
    for (uint64_t seed = 1; seed <= kMatches; ++seed) {
        std::vector<Standing> tied;
        for (int slot = 0; slot < 8; ++slot) tied.push_back({slot, 0, 0, RoundTieBreak(seed, 2, names[slot])});
        ++top[RankStandings(tied).front().golfer];
    }
    double chi2 = 0;
    // Each slot is expected to win 8000 / 8 = 1000 times. A slot with 1060 wins would add 60 * 60
    // / 1000 = 3.6 to the sum.
    for (int n : top) chi2 += (n - kMatches / 8.0) * (n - kMatches / 8.0) / (kMatches / 8.0);
    EXPECT_LT(chi2, 18.475) << top[0] << " " << top[1] << " " << top[7];
    EXPECT_EQ(RoundTieBreak(5, 1, "Ada"), RoundTieBreak(5, 1, "Ada")) << "every client draws alike";
    EXPECT_NE(RoundTieBreak(5, 1, "Ada"), RoundTieBreak(5, 2, "Ada")) << "a new draw each round";
}

TEST(RoundRanking, TiedFinalIsWonByTheDrawNotTheLowestSlot) {
    // Four golfers, nobody scores, one survives: before, slot 0 always did.
    std::set<int> winners;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        match_test::MiniMatchOptions o;
        o.golfers = 4;
        o.cutoffs = {1};
        match_test::MiniMatch m(o, seed);
        // No points are set after this, so all four golfers are tied on 0 and the draw alone picks
        // the survivor.
        m.StartShooting();
        ASSERT_TRUE(m.RunUntil(RoundManager::State::GameOver));
        PlayerController* winner = m.round->GetWinner();
        ASSERT_NE(winner, nullptr);
        winners.insert(m.round->SlotOf(winner));
        ASSERT_EQ(m.round->rankings().size(), 1u);
        EXPECT_EQ(m.round->rankings()[0].standings.front().first, winner) << "the ranking's first is the winner";
    }
    // Two different winners are enough to show that the slot doesn't decide.
    EXPECT_GE(winners.size(), 2u);
}

TEST(DistinctNames, RepeatsAreDrawnAgainAndTheFirstHolderKeepsItsName) {
    std::vector<std::string> draws = {"Ada", "Bo", "Cy"};
    size_t next = 0;
    // Hands out the list in a circle, so a rejected name is followed by the next one.
    auto draw = [&] { return draws[next++ % draws.size()]; };
    // The second Ada draws Ada, which is taken, then Bo. The first Zed keeps its name, and the
    // second draws Cy.
    EXPECT_EQ(DistinctNames({"Ada", "Ada", "Zed", "Zed"}, draw), (std::vector<std::string>{"Ada", "Bo", "Zed", "Cy"}));
    // A generator that can only repeat itself: numbers make the names distinct.
    auto stuck = [] { return std::string("Ada"); };
    // Numbering starts at 2, because the first holder keeps the bare name.
    EXPECT_EQ(DistinctNames({"Ada", "Ada", "Ada"}, stuck, 3), (std::vector<std::string>{"Ada", "Ada 2", "Ada 3"}));
}
