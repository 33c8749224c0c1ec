#pragma once
#include <cstdint>
#include <string_view>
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

/// One golfer's place in a round's ranking: what the order is decided on.
struct Standing {
    /// The golfer's slot in the match (scene order), to tell the golfers apart.
    int golfer = 0;
    /// Points of this round: the ranking's first key.
    int roundPoints = 0;
    /// Points over the whole match so far, this round included: breaks ties of round points.
    int matchPoints = 0;
    /// The match's draw for this golfer and round (RoundTieBreak): breaks what is still tied.
    uint64_t tieBreak = 0;
};

/// True when `a` ranks above `b`: more round points; at equal round points more points over the
/// match; then the lower draw (the slot only if two draws are equal). Every client of a match
/// computes the same draws, so they agree.
bool RanksAbove(const Standing& a, const Standing& b);

/// A round's golfers best first. Eliminations take golfers from the back.
std::vector<Standing> RankStandings(std::vector<Standing> standings);

/// The draw of one golfer in one round of a match: a well-mixed function of the match's seed, the
/// round and the golfer's name (names are distinct within a match and the same on every client).
uint64_t RoundTieBreak(uint64_t matchSeed, int round, std::string_view golferName);

}  // namespace swingshot
