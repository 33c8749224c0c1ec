#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Component.h"

namespace swingshot {

struct ResultRewards;

/// The local player's persisted record: nickname, coins, gems, trophies, match record and the
/// difficulty derived from it. A long-lived singleton kept across scene loads; exactly one must
/// exist. Values are read from the preferences store in Awake (and again if the store could only
/// be read later), and every operation that changes a value writes at once (nothing is saved on
/// exit). Amounts are written as increments of the stored value and a match result as one
/// transaction, so a kill never leaves half a result and a second copy on the same store loses
/// nothing. Main thread only.
///
/// No operation validates its amounts: currencies and trophies may fall below zero, and callers
/// that spend check the balance first.
class PlayerProfile : public engine::Component {
public:
    /// The live profile; set in Awake, cleared when that profile is destroyed.
    static inline PlayerProfile* Instance = nullptr;
    /// Preference key of the nickname.
    static constexpr const char* playerNamePrefKey = "nickname";

    /// Win rate the difficulty steers towards; also the win rate of a new profile.
    float targetWinRate = 0.6f;

    /// Trophy count; decides the league. Starts at 1.
    int32_t numTrophies() const { return numTrophies_; }
    /// Display name, also the room service's nickname for the local player.
    const std::string& nickname() const { return nickname_; }
    /// Matches won.
    int32_t wins() const { return wins_; }
    /// Soft currency.
    int32_t coins() const { return coins_; }
    /// Hard currency.
    int32_t gems() const { return gems_; }
    /// Positive: consecutive wins; negative: minus the consecutive losses; 0 right after a change
    /// of direction.
    int32_t streak() const { return streak_; }
    /// Trailing win rate in [0, 1]: the newest result weighs 0.2.
    float winRate() const { return winRate_; }
    /// Difficulty in [0.4, 1.0], nudged by the win rate after each result.
    float baseDifficulty() const { return baseDifficulty_; }
    /// Matches finished.
    int32_t gamesPlayed() const { return gamesPlayed_; }
    /// Usage counter.
    int32_t boostersUsed() const { return boostersUsed_; }
    /// Sum of the points reported with each result.
    int32_t totalPoints() const { return totalPoints_; }
    /// Usage counter.
    int32_t playerRefreshes() const { return playerRefreshes_; }
    /// Usage counter.
    int32_t levelsSpawned() const { return levelsSpawned_; }

    /// Becomes Instance, loads the record and keeps its object across scene loads.
    void Awake() override;
    /// Clears Instance when this is the live profile.
    void OnDestroy() override;

    /// Reads every value from the preferences store (defaults for absent keys).
    void Load();
    /// Reads the nickname, generating and storing a default one when none is stored, and hands it
    /// to the room service.
    void LoadNickname();
    /// Stores a new nickname (any text, empty included) and hands it to the room service.
    void SetNickname(std::string_view nickname);
    /// Records one finished match: games, wins, streak, win rate, difficulty and points.
    void ReportResult(bool won, int32_t points);
    /// Counts a booster use.
    void ReportBoosterUsed();
    /// Counts a player refresh.
    void ReportRefresh();
    /// Counts a spawned level.
    void ReportLevelSpawned();
    /// Coins a win is worth now: 2 × league number + 3. Needs LeagueManager::Instance.
    int32_t GetVictoryCoins() const;
    /// Trophies a win is worth now: 2 × league number. Needs LeagueManager::Instance.
    int32_t GetVictoryTrophies() const;
    /// Adds GetVictoryCoins() coins.
    void AddVictoryCoins();
    /// wins ÷ gamesPlayed as a fraction; 0 before the first finished match.
    float CalcOverallWinPercent() const;
    /// coins + amt, stored under "coins".
    void AddCoins(int32_t amt);
    /// coins − amt, stored under "coins"; may go below zero.
    void UseCoins(int32_t amt);
    /// Spends `amt` coins inside a larger transaction `t` (a card upgrade pays and levels up at
    /// once): false, with nothing written, when the stored balance is below `amt`. Call
    /// ReloadWallet on the profile after the transaction.
    static bool UseCoinsIn(engine::Preferences::Transaction& t, int32_t amt);
    /// gems + amt, stored under "gems".
    void AddGems(int32_t amt);
    /// gems − amt, stored under "gems"; may go below zero.
    void UseGems(int32_t amt);
    /// Reads coins and gems again from the store, after a change made there in one transaction
    /// with something else (a shop purchase and its payment, a card upgrade and its price).
    void ReloadWallet();
    /// numTrophies + amt, stored under "numTrophies".
    void AddTrophies(int32_t amt);
    /// numTrophies − amt, stored under "numTrophies"; may go below zero.
    void SubtractTrophies(int32_t amt);
    /// Grants one match result's rewards (trophies, coins, keys up to `keyCap`, the match record)
    /// as one transaction, unless `resultID` is the result granted last: a second showing of the
    /// same result, even after a restart, grants nothing. Returns whether it granted them now.
    /// The keys' owner reads "numKeys" again afterwards.
    bool GrantResult(std::string_view resultID, const ResultRewards& rewards, int32_t keyCap);

private:
    int32_t LeagueNumber() const;
    void PublishNickname();
    void LoadRecord();

    engine::SubscriptionId reloadSubscription_ = 0;
    int32_t numTrophies_ = 1;
    std::string nickname_;
    int32_t wins_ = 0;
    int32_t coins_ = 0;
    int32_t gems_ = 0;
    int32_t streak_ = 0;
    float winRate_ = 0.6f;
    float baseDifficulty_ = 0.4f;
    int32_t gamesPlayed_ = 0;
    int32_t boostersUsed_ = 0;
    int32_t totalPoints_ = 0;
    int32_t playerRefreshes_ = 0;
    int32_t levelsSpawned_ = 0;
};

}  // namespace swingshot
