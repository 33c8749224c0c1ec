/*
 * Subscribes a connection screen to its monitor while the component is enabled, and offers two
 * scene changes that read their scene names from LobbycraftManager when called.
 */
#include "online/GameConnectionUIManagerBase.h"

#include "engine/core/Log.h"
#include "kit/SceneFlow.h"
#include "online/GameConnectionManager.h"
#include "online/LobbycraftManager.h"

namespace swingshot {

void GameConnectionUIManagerBase::OnEnable() {
    // A screen without a monitor stays unsubscribed, and an existing link is not made twice.
    if (gameConnectionManager && !link_.attached()) link_.Attach(*gameConnectionManager, *this);
}

void GameConnectionUIManagerBase::OnDisable() { link_.Detach(); }

void GameConnectionUIManagerBase::GoToMainMenu() {
    engine::Log::Info("connection screen: to the main menu");
    SceneFlow::DefaultTransition(LobbycraftManager::Require().mainMenuSceneName);
}

void GameConnectionUIManagerBase::GoToGameOver() {
    engine::Log::Info("connection screen: to the game-over scene");
    SceneFlow::DefaultTransition(LobbycraftManager::Require().gameOverSceneName);
}

}  // namespace swingshot
