/*
 * Passes vibration requests from the static calls through the live instance to Play, which asks
 * the switch before the platform. The switch is loaded in Start and stored whenever it is changed.
 */
#include "kit/HapticManager.h"

#include "engine/loop/Engine.h"
#include "engine/prefs/Preferences.h"

namespace swingshot {

void HapticManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

// Only a stored 1 means on; any other number switches vibrations off.
void HapticManager::Start() { hapticEnabled = engine::PlayerPrefs::GetInt("haptic", 1) == 1; }

void HapticManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void HapticManager::EnableHaptic() {
    hapticEnabled = true;
    engine::PlayerPrefs::SetInt("haptic", 1);
}

void HapticManager::DisableHaptic() {
    hapticEnabled = false;
    engine::PlayerPrefs::SetInt("haptic", 0);
}

void HapticManager::Play(engine::HapticImpact impact) {
    // Calling an empty std::function would throw, so a cleared facility just means silence.
    if (hapticEnabled && facility) facility(impact);
}

void HapticManager::Light() {
    if (Instance) Instance->HapticLight();
}

void HapticManager::Medium() {
    if (Instance) Instance->HapticMedium();
}

void HapticManager::Heavy() {
    if (Instance) Instance->HapticHeavy();
}

}  // namespace swingshot
