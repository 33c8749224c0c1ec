/*
 * Keeps one set of online settings alive across scene loads and answers which scene comes next.
 * The first component to wake claims Instance; the static scene getters read from it or fall back
 * to the game's constants, while Require insists on it.
 */
#include "online/LobbycraftManager.h"

#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "kit/SceneFlow.h"
#include "kit/SceneNames.h"
#include "online/OnlineContent.h"

namespace swingshot {

void LobbycraftManager::Awake() {
    if (Instance && Instance != this) {
        // The object stays: other components of the scene may live on it.
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void LobbycraftManager::OnDestroy() {
    // A removed duplicate passes through here too; the check keeps it from clearing the first
    // one's claim.
    if (Instance == this) Instance = nullptr;
}

// Reads this object's own setting, with no fallback like that of MainMenuScene. The names start
// empty, so Apply must have run first.
void LobbycraftManager::GoToMainMenu() { SceneFlow::Load(mainMenuSceneName); }
void LobbycraftManager::GoToConectionScene() { SceneFlow::Load(connectionSceneName); }

void LobbycraftManager::Apply(const OnlineContent& content) {
    gameVersion = content.gameVersion;
    maxPlayers = content.maxPlayers;
    gameSceneName = content.gameSceneName;
    mainMenuSceneName = content.mainMenuSceneName;
    connectionSceneName = content.connectionSceneName;
    gameOverSceneName = content.gameOverSceneName;
}

void LobbycraftManager::AddTo(engine::Scene& scene) {
    // Leaves before creating anything, so the live instance keeps the settings it has.
    if (Instance) return;
    engine::GameObject& o = scene.CreateObject("LobbycraftManager");
    // Settings first, then the component wakes with them in place.
    o.SetActive(false);
    o.AddComponent<LobbycraftManager>().Apply(OnlineContent::Default());
    o.SetActive(true);
}

LobbycraftManager& LobbycraftManager::Require() {
    if (!Instance) throw std::logic_error("no LobbycraftManager: the scene needs the online kit's settings");
    return *Instance;
}

// Returns a copy, so the name stays valid even if the manager is destroyed during the load it is
// used for.
std::string LobbycraftManager::GameScene() { return Instance ? Instance->gameSceneName : std::string(scenes::kGame); }

std::string LobbycraftManager::MainMenuScene() {
    return Instance ? Instance->mainMenuSceneName : std::string(scenes::kMainMenu);
}

std::string LobbycraftManager::GameOverScene() {
    return Instance ? Instance->gameOverSceneName : std::string(scenes::kGameOver);
}

}  // namespace swingshot
