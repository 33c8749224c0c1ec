/*
 * Runs the settings panel: it opens and closes the drop-down and passes each switch press to the
 * haptic or sound manager. Those managers hold the flags; the switches only mirror them, so every
 * toggle changes the manager first and then sets the switch from its flag.
 */
#include "kit/SettingsManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "kit/HapticManager.h"
#include "kit/SceneNames.h"
#include "kit/SoundManager.h"
#include "kit/ui/Toggle.h"

namespace swingshot {

void SettingsManager::Start() {
    if (!settingsDropdown || !hapticsToggle || !soundToggle) {
        throw std::logic_error("SettingsManager needs its drop-down and both switches");
    }
    settingsDropdown->SetActive(false);
    ShowFlags();
}

void SettingsManager::ShowFlags() {
    // The services read their stored flags before their own first frame, which may come after
    // this panel's: the switches are brought in line again whenever the panel opens.
    if (HapticManager::Instance) hapticsToggle->SetOn(HapticManager::Instance->hapticEnabled);
    // Existing, unlike Instance, creates nothing, so opening the panel never makes a sound
    // manager. A switch whose manager is missing keeps its last position.
    if (SoundManager* sound = SoundManager::Existing()) soundToggle->SetOn(!sound->isMuted);
}

void SettingsManager::Show() {
    ++openings_;  // a close still pending from before must not shut the panel just opened
    ShowFlags();
    settingsDropdown->SetActive(true);
    engine::Log::Info(std::string("settings: open; sound ") + (soundToggle->isOn() ? "on" : "off") + ", haptics " +
                      (hapticsToggle->isOn() ? "on" : "off"));
}

// The delayed close remembers which opening it belongs to. If Show made the count 1, Hide captures
// 1; a second Show within 0.1 s makes it 2, and the late close does nothing.
void SettingsManager::Hide() {
    Invoke("Hide", 0.1f, [this, opening = openings_] {
        if (opening == openings_) settingsDropdown->SetActive(false);
    });
}

bool SettingsManager::isShown() const { return settingsDropdown->activeSelf(); }

void SettingsManager::ToggleHaptics() {
    HapticManager* haptics = HapticManager::Instance;
    if (!haptics) throw std::logic_error("SettingsManager: no HapticManager to switch");
    if (haptics->hapticEnabled) {
        haptics->DisableHaptic();
    } else {
        haptics->EnableHaptic();
        // Comes after enabling, so the confirming pulse is asked for with haptics already on.
        haptics->HapticLight();
    }
    hapticsToggle->SetOn(haptics->hapticEnabled);
    engine::Log::Info(std::string("settings: haptics ") + (haptics->hapticEnabled ? "on" : "off"));
}

void SettingsManager::ToggleSound() {
    // Creates the manager when there is none, whereas ToggleHaptics throws.
    SoundManager& sound = SoundManager::Instance();
    sound.SetMute(!sound.isMuted);
    soundToggle->SetOn(!sound.isMuted);
    engine::Log::Info(std::string("settings: sound ") + (sound.isMuted ? "off" : "on"));
}

void SettingsManager::Home() {
    HapticManager::Light();
    engine::Log::Info("settings: Home");
    engine::Engine::Current().scenes().LoadScene(scenes::kMainMenu);
}

}  // namespace swingshot
