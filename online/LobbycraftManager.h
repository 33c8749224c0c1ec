#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Scene;
}

namespace swingshot {

struct OnlineContent;

/// The online kit's settings: the game version given to the room service, players per match and
/// the scenes the online flow moves between. One lives for the whole run: the first becomes
/// Instance and survives scene loads; a later one removes itself and leaves the first in charge.
class LobbycraftManager : public engine::Component {
public:
    static inline LobbycraftManager* Instance = nullptr;

    std::string gameVersion;
    int maxPlayers = 0;
    std::string gameSceneName;
    std::string mainMenuSceneName;
    std::string connectionSceneName;
    std::string gameOverSceneName;

    void Awake() override;
    void OnDestroy() override;

    /// Plain load of the main menu.
    void GoToMainMenu();
    /// Plain load of the connection scene.
    void GoToConectionScene();

    /// Sets the six settings from `content`.
    void Apply(const OnlineContent& content);
    /// Adds the settings object to `scene` with the shipped settings (a scene's one line); when an
    /// instance already lives, the new component removes itself.
    static void AddTo(engine::Scene& scene);
    /// The live instance; throws std::logic_error when no scene made one.
    static LobbycraftManager& Require();

    /// The scenes of the live instance; without one (a match started from its own start menu, a
    /// test scene) the game's own scenes, which the shipped settings name as well.
    static std::string GameScene();
    static std::string MainMenuScene();
    static std::string GameOverScene();
};

}  // namespace swingshot
