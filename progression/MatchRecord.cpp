/*
 * Computes match statistics after one more result and moves them to and from a preferences
 * transaction. ReadFrom, WithResult and WriteTo chain inside one transaction, so the new record
 * builds on the stored values. WithResult changes a copy, so a counter overflow throws before
 * anything is written.
 */
#include "progression/MatchRecord.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace swingshot {

namespace {
constexpr float kMaxDifficulty = 1.0f;
constexpr float kDifficultyStepUp = 0.06f;
constexpr float kDifficultyStepDown = 0.08f;
constexpr float kWinSample = 0.2f;
// Keep and win sample add up to 1, so a rate that starts within 0 to 1 stays there.
constexpr float kRateKeep = 0.8f;

// Signed overflow would be undefined behaviour; a counter that cannot hold its value is a bug.
int32_t Add(int32_t value, int32_t amt, const char* what) {
    int32_t out;
    if (__builtin_add_overflow(value, amt, &out)) {
        throw std::overflow_error(std::string("PlayerProfile: ") + what + " " + std::to_string(value) + " + " +
                                  std::to_string(amt) + " does not fit a 32-bit integer");
    }
    return out;
}
}  // namespace

MatchRecord MatchRecord::WithResult(bool won, int32_t points, float targetWinRate) const {
    MatchRecord next = *this;
    next.gamesPlayed = Add(gamesPlayed, 1, "gamesPlayed");
    float sample = 0.0f;
    if (won) {
        // The first win after losses only returns the streak to 0: from -3, two wins give 0, then
        // 1.
        next.streak = streak < 0 ? 0 : Add(streak, 1, "streak");
        next.wins = Add(wins, 1, "wins");
        sample = kWinSample;
    } else {
        next.streak = streak > 0 ? 0 : Add(streak, -1, "streak");
    }
    // From 0.6, a win gives 0.2 + 0.48 = 0.68 and a loss gives 0.48.
    next.winRate = sample + kRateKeep * winRate;
    // Difficulty moves only when the result and the updated rate point the same way. With a target
    // of 0.6, a win that lifts the rate from 0.3 to 0.44 changes nothing.
    if (won && next.winRate > targetWinRate) {
        next.baseDifficulty = std::clamp(baseDifficulty + kDifficultyStepUp, kMinDifficulty, kMaxDifficulty);
    } else if (!won && next.winRate < targetWinRate) {
        // The clamp catches the last step: 0.45 - 0.08 = 0.37 becomes 0.4.
        next.baseDifficulty = std::clamp(baseDifficulty - kDifficultyStepDown, kMinDifficulty, kMaxDifficulty);
    }
    next.totalPoints = Add(totalPoints, points, "totalPoints");
    return next;
}

MatchRecord MatchRecord::ReadFrom(engine::Preferences::Transaction& t, float targetWinRate) {
    MatchRecord r;
    r.streak = t.GetInt("streak", 0);
    r.winRate = t.GetFloat("winRate", targetWinRate);
    r.baseDifficulty = t.GetFloat("baseDifficulty", kMinDifficulty);
    r.gamesPlayed = t.GetInt("gamesPlayed", 0);
    r.wins = t.GetInt("wins", 0);
    r.totalPoints = t.GetInt("totalPoints", 0);
    return r;
}

void MatchRecord::WriteTo(engine::Preferences::Transaction& t) const {
    t.SetFloat("winRate", winRate);
    t.SetInt("streak", streak);
    t.SetFloat("baseDifficulty", baseDifficulty);
    t.SetInt("gamesPlayed", gamesPlayed);
    t.SetInt("wins", wins);
    t.SetInt("totalPoints", totalPoints);
}

}  // namespace swingshot
