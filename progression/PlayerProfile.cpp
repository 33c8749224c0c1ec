#include "progression/PlayerProfile.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "engine/prefs/Preferences.h"
#include "kit/NameGenerator.h"
#include "progression/LeagueManager.h"

namespace swingshot {

using engine::PlayerPrefs;

namespace {
constexpr float kMinDifficulty = 0.4f;
constexpr float kMaxDifficulty = 1.0f;
constexpr float kDifficultyStepUp = 0.06f;
constexpr float kDifficultyStepDown = 0.08f;
constexpr float kWinSample = 0.2f;
constexpr float kRateKeep = 0.8f;

// Signed overflow would be undefined behaviour; a counter that cannot hold its value is a bug.
int32_t Add(int32_t value, int32_t amt, const char* what) {
    int32_t out;
    if (__builtin_add_overflow(value, amt, &out)) {
        throw std::overflow_error(std::string("PlayerProfile: ") + what + " " + std::to_string(value) +
                                  " + " + std::to_string(amt) + " does not fit a 32-bit integer");
    }
    return out;
}

int32_t Sub(int32_t value, int32_t amt, const char* what) {
    int32_t out;
    if (__builtin_sub_overflow(value, amt, &out)) {
        throw std::overflow_error(std::string("PlayerProfile: ") + what + " " + std::to_string(value) +
                                  " - " + std::to_string(amt) + " does not fit a 32-bit integer");
    }
    return out;
}
}  // namespace

void PlayerProfile::Awake() {
    Instance = this;
    Load();
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void PlayerProfile::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerProfile::Load() {
    numTrophies_ = PlayerPrefs::GetInt("numTrophies", 1);
    LoadNickname();
    coins_ = PlayerPrefs::GetInt("coins", 0);
    gems_ = PlayerPrefs::GetInt("gems", 0);
    streak_ = PlayerPrefs::GetInt("streak", 0);
    winRate_ = PlayerPrefs::GetFloat("winRate", targetWinRate);
    baseDifficulty_ = PlayerPrefs::GetFloat("baseDifficulty", kMinDifficulty);
    gamesPlayed_ = PlayerPrefs::GetInt("gamesPlayed", 0);
    wins_ = PlayerPrefs::GetInt("wins", 0);
    boostersUsed_ = PlayerPrefs::GetInt("boostersUsed", 0);
    playerRefreshes_ = PlayerPrefs::GetInt("playerRefreshes", 0);
    totalPoints_ = PlayerPrefs::GetInt("totalPoints", 0);
    levelsSpawned_ = PlayerPrefs::GetInt("levelsSpawned", 0);
}

void PlayerProfile::LoadNickname() {
    if (PlayerPrefs::HasKey(playerNamePrefKey)) {
        nickname_ = PlayerPrefs::GetString(playerNamePrefKey);
    } else {
        nickname_ = NameGenerator::GetDefaultName();
        PlayerPrefs::SetString(playerNamePrefKey, nickname_);
    }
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
    gamesPlayed_ = Add(gamesPlayed_, 1, "gamesPlayed");
    float sample = 0.0f;
    if (won) {
        streak_ = streak_ < 0 ? 0 : Add(streak_, 1, "streak");
        wins_ = Add(wins_, 1, "wins");
        sample = kWinSample;
    } else {
        streak_ = streak_ > 0 ? 0 : Sub(streak_, 1, "streak");
    }
    winRate_ = sample + kRateKeep * winRate_;
    if (won && winRate_ > targetWinRate) {
        baseDifficulty_ = std::clamp(baseDifficulty_ + kDifficultyStepUp, kMinDifficulty, kMaxDifficulty);
    } else if (!won && winRate_ < targetWinRate) {
        baseDifficulty_ = std::clamp(baseDifficulty_ - kDifficultyStepDown, kMinDifficulty, kMaxDifficulty);
    }
    totalPoints_ = Add(totalPoints_, points, "totalPoints");
    PlayerPrefs::SetFloat("winRate", winRate_);
    PlayerPrefs::SetInt("streak", streak_);
    PlayerPrefs::SetFloat("baseDifficulty", baseDifficulty_);
    PlayerPrefs::SetInt("gamesPlayed", gamesPlayed_);
    PlayerPrefs::SetInt("wins", wins_);
    PlayerPrefs::SetInt("totalPoints", totalPoints_);
}

void PlayerProfile::ReportBoosterUsed() {
    boostersUsed_ = Add(boostersUsed_, 1, "boostersUsed");
    PlayerPrefs::SetInt("boostersUsed", boostersUsed_);
}

void PlayerProfile::ReportRefresh() {
    playerRefreshes_ = Add(playerRefreshes_, 1, "playerRefreshes");
    PlayerPrefs::SetInt("playerRefreshes", playerRefreshes_);
}

void PlayerProfile::ReportLevelSpawned() {
    levelsSpawned_ = Add(levelsSpawned_, 1, "levelsSpawned");
    PlayerPrefs::SetInt("levelsSpawned", levelsSpawned_);
}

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

void PlayerProfile::AddCoins(int32_t amt) {
    coins_ = Add(coins_, amt, "coins");
    PlayerPrefs::SetInt("coins", coins_);
}

void PlayerProfile::UseCoins(int32_t amt) {
    coins_ = Sub(coins_, amt, "coins");
    PlayerPrefs::SetInt("coins", coins_);
}

void PlayerProfile::AddGems(int32_t amt) {
    gems_ = Add(gems_, amt, "gems");
    PlayerPrefs::SetInt("gems", gems_);
}

void PlayerProfile::UseGems(int32_t amt) {
    gems_ = Sub(gems_, amt, "gems");
    PlayerPrefs::SetInt("gems", gems_);
}

void PlayerProfile::AddTrophies(int32_t amt) {
    numTrophies_ = Add(numTrophies_, amt, "numTrophies");
    PlayerPrefs::SetInt("numTrophies", numTrophies_);
}

void PlayerProfile::SubtractTrophies(int32_t amt) {
    numTrophies_ = Sub(numTrophies_, amt, "numTrophies");
    PlayerPrefs::SetInt("numTrophies", numTrophies_);
}

}  // namespace swingshot
