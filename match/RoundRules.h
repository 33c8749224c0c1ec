#pragma once
#include <vector>

namespace swingshot {

/// The round's rules over plain numbers, so each is written and tested in one place.

/// The cut-off of round `round` (zero-based) from the list of cut-offs (golfers that stay after
/// each round): the list's entry, or its last entry when a match outlives the list. The list is
/// never empty (the content loader checks it).
int CutoffForRound(const std::vector<int>& cutoffs, int round);

/// How many of `remaining` golfers a round with `cutoff` eliminates: none when the cut-off does
/// not lie below the remaining count.
int PlayersToCut(int remaining, int cutoff);

/// The order of a round's golfers by their round points, highest first: positions into `points`.
/// Eliminations take golfers from the back.
std::vector<int> RankByPoints(const std::vector<int>& points);

}  // namespace swingshot
