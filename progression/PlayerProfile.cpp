#include "progression/PlayerProfile.h"

#include <climits>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "engine/prefs/Preferences.h"
#include "kit/NameGenerator.h"
#include "progression/LeagueManager.h"
#include "progression/MatchRecord.h"
#include "progression/ResultRewards.h"

namespace swingshot {

using engine::PlayerPrefs;

namespace {
// Subtracting is adding the negative, except for the one amount whose negative does not exist.
int32_t Subtract(const char* key, int32_t amt, int32_t absentValue) {
    if (amt != INT32_MIN) return PlayerPrefs::AddInt(key, -amt, absentValue);
    PlayerPrefs::Apply([key = std::string(key), absentValue](engine::Preferences::Transaction& t) {
        t.AddInt(key, INT32_MAX, absentValue);
        t.AddInt(key, 1, absentValue);
    });
    return PlayerPrefs::GetInt(key, absentValue);
}
}  // namespace

void PlayerProfile::Awake() {
    Instance = this;
    Load();
    // A store that could not be read at start gave defaults; read it again once it answers.
    reloadSubscription_ = engine::Engine::Current().prefs().reloaded.Subscribe([this] { Load(); });
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void PlayerProfile::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (engine::Engine::HasCurrent()) engine::Engine::Current().prefs().reloaded.Unsubscribe(reloadSubscription_);
}

void PlayerProfile::Load() {
    numTrophies_ = PlayerPrefs::GetInt("numTrophies", 1);
    LoadNickname();
    coins_ = PlayerPrefs::GetInt("coins", 0);
    gems_ = PlayerPrefs::GetInt("gems", 0);
    LoadRecord();
    boostersUsed_ = PlayerPrefs::GetInt("boostersUsed", 0);
    playerRefreshes_ = PlayerPrefs::GetInt("playerRefreshes", 0);
    levelsSpawned_ = PlayerPrefs::GetInt("levelsSpawned", 0);
}

void PlayerProfile::LoadRecord() {
    streak_ = PlayerPrefs::GetInt("streak", 0);
    winRate_ = PlayerPrefs::GetFloat("winRate", targetWinRate);
    baseDifficulty_ = PlayerPrefs::GetFloat("baseDifficulty", MatchRecord::kMinDifficulty);
    gamesPlayed_ = PlayerPrefs::GetInt("gamesPlayed", 0);
    wins_ = PlayerPrefs::GetInt("wins", 0);
    totalPoints_ = PlayerPrefs::GetInt("totalPoints", 0);
}

void PlayerProfile::LoadNickname() {
    if (!PlayerPrefs::HasKey(playerNamePrefKey)) {
        // Written only if still absent when the store takes it: a store that was merely unreadable
        // keeps the name it has.
        PlayerPrefs::Apply([name = NameGenerator::GetDefaultName()](engine::Preferences::Transaction& t) {
            if (!t.HasKey(playerNamePrefKey)) t.SetString(playerNamePrefKey, name);
        });
    }
    nickname_ = PlayerPrefs::GetString(playerNamePrefKey);
    PublishNickname();
    engine::Log::Info("PlayerProfile: nickname " + nickname_);
}

void PlayerProfile::SetNickname(std::string_view nickname) {
    nickname_ = std::string(nickname);
    PlayerPrefs::SetString(playerNamePrefKey, nickname_);
    PublishNickname();
}

void PlayerProfile::PublishNickname() {
    engine::Engine::Current().roomService().SetNickname(nickname_);
}

void PlayerProfile::ReportResult(bool won, int32_t points) {
    // One transaction over the stored record: a kill leaves the match counted whole or not at all,
    // and another copy's results in between are not overwritten.
    PlayerPrefs::Apply([won, points, target = targetWinRate](engine::Preferences::Transaction& t) {
        MatchRecord::ReadFrom(t, target).WithResult(won, points, target).WriteTo(t);
    });
    LoadRecord();
}

bool PlayerProfile::GrantResult(std::string_view resultID, const ResultRewards& rewards, int32_t keyCap) {
    // The change itself decides from the store; this only tells the caller what it will find.
    const bool granted = PlayerPrefs::GetString(kRewardedResultKey) != resultID;
    PlayerPrefs::Apply([id = std::string(resultID), rewards, keyCap, target = targetWinRate](
                           engine::Preferences::Transaction& t) { GrantResultOnce(t, id, rewards, keyCap, target); });
    numTrophies_ = PlayerPrefs::GetInt("numTrophies", 1);
    coins_ = PlayerPrefs::GetInt("coins", 0);
    LoadRecord();
    return granted;
}

void PlayerProfile::ReportBoosterUsed() { boostersUsed_ = PlayerPrefs::AddInt("boostersUsed", 1); }

void PlayerProfile::ReportRefresh() { playerRefreshes_ = PlayerPrefs::AddInt("playerRefreshes", 1); }

void PlayerProfile::ReportLevelSpawned() { levelsSpawned_ = PlayerPrefs::AddInt("levelsSpawned", 1); }

int32_t PlayerProfile::LeagueNumber() const {
    if (!LeagueManager::Instance) {
        throw std::logic_error("PlayerProfile: victory rewards need a LeagueManager, and none exists");
    }
    return LeagueManager::Instance->GetCurrentLeagueNumber();
}

int32_t PlayerProfile::GetVictoryCoins() const {
    return 2 * LeagueNumber() + 3;
}

int32_t PlayerProfile::GetVictoryTrophies() const {
    return 2 * LeagueNumber();
}

void PlayerProfile::AddVictoryCoins() {
    AddCoins(GetVictoryCoins());
}

float PlayerProfile::CalcOverallWinPercent() const {
    // Before the first finished match there is no record to divide by.
    if (gamesPlayed_ <= 0) return 0.0f;
    return static_cast<float>(wins_) / static_cast<float>(gamesPlayed_);
}

void PlayerProfile::AddCoins(int32_t amt) { coins_ = PlayerPrefs::AddInt("coins", amt); }

void PlayerProfile::UseCoins(int32_t amt) { coins_ = Subtract("coins", amt, 0); }

bool PlayerProfile::UseCoinsIn(engine::Preferences::Transaction& t, int32_t amt) {
    const int32_t coins = t.GetInt("coins", 0);
    if (amt < 0 || coins < amt) return false;
    t.SetInt("coins", coins - amt);
    return true;
}

void PlayerProfile::AddGems(int32_t amt) { gems_ = PlayerPrefs::AddInt("gems", amt); }

void PlayerProfile::UseGems(int32_t amt) { gems_ = Subtract("gems", amt, 0); }

void PlayerProfile::ReloadWallet() {
    coins_ = PlayerPrefs::GetInt("coins", 0);
    gems_ = PlayerPrefs::GetInt("gems", 0);
}

void PlayerProfile::AddTrophies(int32_t amt) { numTrophies_ = PlayerPrefs::AddInt("numTrophies", amt, 1); }

void PlayerProfile::SubtractTrophies(int32_t amt) { numTrophies_ = Subtract("numTrophies", amt, 1); }

}  // namespace swingshot
