/*
 * Computes cut-offs, cut sizes and rankings from plain numbers, without touching match state;
 * RoundManager applies the results to its golfers.
 */
#include "match/RoundRules.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace swingshot {

int CutoffForRound(const std::vector<int>& cutoffs, int round) {
    if (cutoffs.empty()) throw std::invalid_argument("CutoffForRound: no cut-offs");
    // With {4, 2, 1}, round 1 gives 2 and round 5 falls through to the final 1.
    if (round < static_cast<int>(cutoffs.size())) return cutoffs[round];
    return cutoffs.back();
}

int PlayersToCut(int remaining, int cutoff) {
    return std::max(0, remaining - cutoff);
}

std::vector<int> RankByPoints(const std::vector<int>& points) {
    std::vector<int> order(points.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&points](int a, int b) { return points[a] > points[b]; });
    return order;
}

}  // namespace swingshot
