#include "progression/KeyManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/Preferences.h"

namespace swingshot {

using engine::PlayerPrefs;

void KeyManager::Awake() {
    Instance = this;
    Load();
    // A store that could not be read at start gave no keys; read it again once it answers.
    reloadSubscription_ = engine::Engine::Current().prefs().reloaded.Subscribe([this] { Load(); });
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void KeyManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (engine::Engine::HasCurrent()) engine::Engine::Current().prefs().reloaded.Unsubscribe(reloadSubscription_);
}

void KeyManager::Load() {
    // A hand-edited or older store may hold anything; the cap holds for what is read as well.
    numKeys_ = std::clamp(PlayerPrefs::GetInt(prefKey, 0), 0, maxKeys_);
}

void KeyManager::AddKeys(int32_t amt) {
    // Clamped against the stored count inside one transaction: another copy's keys are not lost,
    // and the sum is taken in 64 bits so no amount overflows. A stored count out of range counts
    // as what the player was shown.
    const int32_t cap = maxKeys_;
    PlayerPrefs::Apply([amt, cap](engine::Preferences::Transaction& t) {
        const int64_t sum = int64_t{std::clamp(t.GetInt(prefKey, 0), 0, cap)} + amt;
        t.SetInt(prefKey, static_cast<int>(std::clamp<int64_t>(sum, 0, cap)));
    });
    Load();
    engine::Log::Info("KeyManager: numKeys " + std::to_string(numKeys_));
}

void KeyManager::AddKey() { AddKeys(1); }

bool KeyManager::CanOpenChest() const { return numKeys_ >= maxKeys_; }

void KeyManager::Reset() {
    PlayerPrefs::SetInt(prefKey, 0);
    Load();
    engine::Log::Info("KeyManager: numKeys " + std::to_string(numKeys_));
}

}  // namespace swingshot
