#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace swingshot {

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
/// match; then the lower draw. Every client of a match computes the same draws, so they agree.
bool RanksAbove(const Standing& a, const Standing& b);

/// `standings` best first (a strict order: no two golfers share a draw in practice, and the slot
/// settles the rest).
std::vector<Standing> RankStandings(std::vector<Standing> standings);

/// The golfers cut from a ranking (best first) so that `cutoff` stay, lowest first: the order in
/// which they are eliminated. Nobody when `cutoff` is not below the number ranked.
std::vector<int> CutFromRanking(const std::vector<Standing>& ranked, int cutoff);

/// The draw of one golfer in one round of a match: a well-mixed function of the match's seed, the
/// round and the golfer's name (names are distinct within a match and the same on every client).
uint64_t RoundTieBreak(uint64_t matchSeed, int round, std::string_view golferName);

}  // namespace swingshot
