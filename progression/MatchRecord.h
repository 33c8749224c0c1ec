#pragma once
#include <cstdint>

#include "engine/prefs/Preferences.h"

namespace swingshot {

/// The part of the profile one finished match changes, as one value: games, wins, streak, the
/// trailing win rate, the difficulty steered by it and the points total.
struct MatchRecord {
    /// The easiest the bots get, and a new profile's difficulty.
    static constexpr float kMinDifficulty = 0.4f;

    int32_t gamesPlayed = 0;
    int32_t wins = 0;
    /// Positive: consecutive wins; negative: minus the consecutive losses; 0 after a turn.
    int32_t streak = 0;
    float winRate = 0.6f;
    float baseDifficulty = kMinDifficulty;
    int32_t totalPoints = 0;

    /// The record after one more match. Throws std::overflow_error when a counter would not fit.
    MatchRecord WithResult(bool won, int32_t points, float targetWinRate) const;

    /// The stored record ("streak", "winRate", "baseDifficulty", "gamesPlayed", "wins",
    /// "totalPoints"), with a new profile's values for absent keys.
    static MatchRecord ReadFrom(engine::Preferences::Transaction& t, float targetWinRate);
    /// Writes the six keys, in the order the profile has always written them.
    void WriteTo(engine::Preferences::Transaction& t) const;
};

}  // namespace swingshot
