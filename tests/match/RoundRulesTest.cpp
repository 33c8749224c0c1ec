/*
 * Checks the pure rules of a round with plain numbers and no engine: the cut-off for a round, how
 * many golfers to cut, and the order by points.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "match/RoundRules.h"

namespace swingshot {
namespace {

TEST(RoundRules, CutoffComesFromTheListAndItsLastEntryOnceTheMatchOutlivesIt) {
    const std::vector<int> cutoffs{7, 4, 1};
    EXPECT_EQ(CutoffForRound(cutoffs, 0), 7);
    EXPECT_EQ(CutoffForRound(cutoffs, 2), 1);
    // Round 5 lies beyond the three entries, so the last one, 1, is used again.
    EXPECT_EQ(CutoffForRound(cutoffs, 5), 1);
    EXPECT_THROW(CutoffForRound({}, 0), std::invalid_argument);
}

TEST(RoundRules, PlayersToCutNeverGoesBelowNone) {
    struct Case {
        int remaining, cutoff, cut;
    };
    // With 3 left and a cut-off of 4 the difference is -1, which must become 0.
    for (const Case c : {Case{8, 7, 1}, Case{7, 4, 3}, Case{3, 1, 2}, Case{3, 4, 0}, Case{1, 1, 0}}) {
        EXPECT_EQ(PlayersToCut(c.remaining, c.cutoff), c.cut) << c.remaining << " left, cut-off " << c.cutoff;
    }
}

TEST(RoundRules, RankingPutsTheHighestPointsFirstAndTheLowestLast) {
    const std::vector<int> order = RankByPoints({10, 40, 0, 25});
    // The result holds indices, not points: 40 is at index 1, 25 at 3, 10 at 0 and 0 at 2.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
    EXPECT_TRUE(RankByPoints({}).empty());
}

}  // namespace
}  // namespace swingshot
