#include "match/RoundRules.h"

#include <algorithm>
#include <stdexcept>

namespace swingshot {

namespace {
uint64_t Mix(uint64_t x) {
    // SplitMix64's finaliser: every input bit reaches every output bit.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
}  // namespace

int CutoffForRound(const std::vector<int>& cutoffs, int round) {
    if (cutoffs.empty()) throw std::invalid_argument("CutoffForRound: no cut-offs");
    if (round < static_cast<int>(cutoffs.size())) return cutoffs[round];
    return cutoffs.back();
}

int PlayersToCut(int remaining, int cutoff) {
    return std::max(0, remaining - cutoff);
}

bool RanksAbove(const Standing& a, const Standing& b) {
    if (a.roundPoints != b.roundPoints) return a.roundPoints > b.roundPoints;
    if (a.matchPoints != b.matchPoints) return a.matchPoints > b.matchPoints;
    if (a.tieBreak != b.tieBreak) return a.tieBreak < b.tieBreak;
    return a.golfer < b.golfer;
}

std::vector<Standing> RankStandings(std::vector<Standing> standings) {
    std::sort(standings.begin(), standings.end(), RanksAbove);
    return standings;
}

uint64_t RoundTieBreak(uint64_t matchSeed, int round, std::string_view golferName) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the name
    for (const char c : golferName) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return Mix(Mix(matchSeed ^ Mix(static_cast<uint64_t>(round))) ^ h);
}

}  // namespace swingshot
