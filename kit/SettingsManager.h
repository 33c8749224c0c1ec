#pragma once
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace swingshot {

namespace ui {
class Toggle;
}

/// The settings drop-down: a sound switch (the stored mute flag), a haptics switch and Home to
/// the main menu. Opens from a gear button; starts closed. Main thread only.
class SettingsManager : public engine::Component {
public:
    /// The drop-down panel. Scene data.
    engine::GameObject* settingsDropdown = nullptr;
    /// The haptics switch; shows the current haptics flag when the scene starts. Scene data.
    ui::Toggle* hapticsToggle = nullptr;
    /// The sound switch; on means sound on. Scene data.
    ui::Toggle* soundToggle = nullptr;

    void Start() override;

    /// Opens the panel, its switches showing the current flags.
    void Show();
    /// Closes the panel 0.1 s later, so the press that closed it still shows.
    void Hide();
    bool isShown() const;
    /// Switches vibrations; a light pulse confirms them when they come on. Stored under "haptic".
    void ToggleHaptics();
    /// Mutes or unmutes every sound (stored under "isMuted").
    void ToggleSound();
    /// Light pulse, then a plain load of the main menu.
    void Home();
    /// There are no ads to remove: closes the panel.
    void NoAds() { Hide(); }

private:
    void ShowFlags();
    int openings_ = 0;
};

}  // namespace swingshot
