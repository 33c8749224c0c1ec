#include "progression/ResultRewards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "progression/MatchRecord.h"

namespace swingshot {

namespace {
constexpr int32_t kKeysPerWin = 1;

int32_t TruncatedPoints(float score) {
    if (std::isnan(score)) return 0;
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(score, -kMax, kMax));
}
}  // namespace

ResultRewards ResultRewards::For(MatchOutcome outcome, int32_t victoryTrophies, int32_t victoryCoins, int32_t trophiesNow,
                                 float localScore) {
    ResultRewards r;
    r.outcome = outcome;
    r.trophiesAtStake = victoryTrophies;
    r.points = TruncatedPoints(localScore);
    switch (outcome) {
        case MatchOutcome::LocalWin:
            r.trophies = r.trophiesAtStake;
            r.coins = victoryCoins;
            r.keys = kKeysPerWin;
            break;
        // A loss costs half of what a win would have brought.
        case MatchOutcome::OpponentWin: r.trophies = -TrophiesTaken(trophiesNow, r.trophiesAtStake / 2); break;
        case MatchOutcome::Draw: break;
    }
    return r;
}

int32_t TrophiesTaken(int32_t held, int32_t loss) { return std::clamp(loss, 0, std::max(held, 0)); }

bool GrantResultOnce(engine::Preferences::Transaction& t, std::string_view resultID, const ResultRewards& rewards,
                     int32_t keyCap, float targetWinRate) {
    if (resultID.empty()) throw std::invalid_argument("GrantResultOnce: a result needs an identifier");
    if (t.GetString(kRewardedResultKey) == resultID) return false;
    // The trophy count as stored now, which another copy of the game may have changed since the
    // rewards were worked out: a loss still never takes it below zero.
    const int32_t held = t.GetInt("numTrophies", 1);
    const int32_t trophies = rewards.trophies < 0 ? -TrophiesTaken(held, -rewards.trophies) : rewards.trophies;
    if (trophies != 0) t.AddInt("numTrophies", trophies, 1);
    if (rewards.coins != 0) t.AddInt("coins", rewards.coins, 0);
    if (rewards.keys != 0) {
        // A stored count out of range counts as what the player was shown, as KeyManager reads it.
        const int64_t keys = int64_t{std::clamp(t.GetInt("numKeys", 0), 0, keyCap)} + rewards.keys;
        t.SetInt("numKeys", static_cast<int32_t>(std::clamp<int64_t>(keys, 0, keyCap)));
    }
    MatchRecord::ReadFrom(t, targetWinRate).WithResult(rewards.won(), rewards.points, targetWinRate).WriteTo(t);
    t.SetString(kRewardedResultKey, resultID);
    return true;
}

}  // namespace swingshot
