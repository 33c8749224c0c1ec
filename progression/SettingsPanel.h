#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

class NicknameInputField;
class SettingsManager;

/// What a scene wires to its settings panel.
struct SettingsPanel {
    SettingsManager& settings;
    NicknameInputField& nickname;
};

/// The settings panel of a scene, on its own canvas above the scene's screens: a gear button at
/// the top right opens a drop-down with the sound and haptics switches, the nickname entry and
/// Home. Builds the haptics and sound services when no scene has made them yet.
SettingsPanel BuildSettingsPanel(engine::Scene& scene);

}  // namespace swingshot
