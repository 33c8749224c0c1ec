#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace swingshot {

class GameManager;

namespace ui {
class Popup;
}

/// Escape (the Android back button) in a match: a pause with Resume and Quit; the game clock
/// stands still while it shows. Quitting while the player's match is still running asks first;
/// Escape again steps back (from the question to the pause, from the pause to the game).
class PauseMenu : public engine::Component {
public:
    /// The pause and the quit question. Scene data (BuildPauseMenu).
    ui::Popup* pause = nullptr;
    ui::Popup* confirmQuit = nullptr;
    /// The match, to know whether quitting loses it. Scene data, optional.
    GameManager* session = nullptr;
    /// The one in the running scene, if any: while it exists Escape is its key, not the app's.
    static PauseMenu* Instance;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Open();
    void Resume();
    /// Quits at once outside a running match; asks first inside one.
    void Quit();
    /// The answer to the question: leave the game.
    void QuitNow();
    bool paused() const { return paused_; }
    /// The player's match runs: quitting now gives it up.
    bool MatchRunning() const;

private:
    void SetPaused(bool paused);
    bool paused_ = false;
    float timeScaleBefore_ = 1;
};

/// Builds the pause and the quit question on `canvas` (last, so they draw over the HUD) and the
/// PauseMenu that drives them.
PauseMenu& BuildPauseMenu(engine::Transform& canvas, GameManager& session);

}  // namespace swingshot
