#pragma once
#include <cstdint>
#include <string_view>

#include "engine/prefs/Preferences.h"

namespace swingshot {

/// How a head-to-head match ended for the local player.
enum class MatchOutcome { LocalWin, OpponentWin, Draw };

/// Everything one match result changes in the player's store, worked out before anything is
/// written: the trophies at stake and won or lost, the victory coins and key, and what the match
/// record is told.
struct ResultRewards {
    MatchOutcome outcome = MatchOutcome::Draw;
    /// Trophies a victory is worth (shown as "+N" whatever the outcome).
    int32_t trophiesAtStake = 0;
    /// Change of the trophy count: +stake on a win, minus half the stake (rounded down) on a loss
    /// but never below zero trophies, 0 on a draw.
    int32_t trophies = 0;
    int32_t coins = 0;
    int32_t keys = 0;
    /// Points reported to the match record: the local score truncated toward zero.
    int32_t points = 0;

    bool won() const { return outcome == MatchOutcome::LocalWin; }

    /// The rewards of `outcome` when a victory is worth `victoryTrophies` and `victoryCoins` (the
    /// profile's GetVictoryTrophies and GetVictoryCoins) for a player holding `trophiesNow` whose
    /// score in the match was `localScore`. A score that is not a number counts as 0, one beyond
    /// the 32-bit range as its end.
    static ResultRewards For(MatchOutcome outcome, int32_t victoryTrophies, int32_t victoryCoins, int32_t trophiesNow,
                             float localScore);
};

/// Trophies a loss of `loss` really takes from `held`: never more than there are, none from a
/// count already at or below zero.
int32_t TrophiesTaken(int32_t held, int32_t loss);

/// Preference key holding the ResultID of the last result whose rewards were granted.
inline constexpr const char* kRewardedResultKey = "rewardedResult";

/// Grants `rewards` inside transaction `t`, all of them or none: trophies, coins, keys (kept to
/// [0, keyCap]), the match record and `resultID` as the last rewarded result. Returns false and
/// changes nothing when `resultID` is already the last rewarded result. Throws
/// std::invalid_argument for an empty `resultID`.
bool GrantResultOnce(engine::Preferences::Transaction& t, std::string_view resultID, const ResultRewards& rewards,
                     int32_t keyCap, float targetWinRate);

}  // namespace swingshot
