#include "online/GameConnectionUIManagerBase.h"

#include "engine/core/Log.h"
#include "kit/SceneFlow.h"
#include "online/GameConnectionManager.h"
#include "online/LobbycraftManager.h"

namespace swingshot {

void GameConnectionUIManagerBase::OnEnable() {
    GameConnectionManager* m = gameConnectionManager;
    if (!m || subscribed_) return;
    subscribed_ = engine::Ref<GameConnectionManager>(m);
    subscriptions_[0] = m->OnDisconnect.Subscribe([this] { Disconnected(); });
    subscriptions_[1] = m->OnReconnect.Subscribe([this] { Reconnect(); });
    subscriptions_[2] = m->OnReconnectFailed.Subscribe([this] { ReconnectFailed(); });
    subscriptions_[3] = m->OnOpponentDisconnect.Subscribe([this] { OpponentDisconnected(); });
    subscriptions_[4] = m->OnOpponentReconnect.Subscribe([this] { OpponentReconnect(); });
    subscriptions_[5] = m->OnOpponentReconnectFailed.Subscribe([this] { OpponentReconnectFailed(); });
}

void GameConnectionUIManagerBase::OnDisable() {
    // The monitor may already be gone when the scene is torn down.
    GameConnectionManager* m = subscribed_.Get();
    subscribed_.Reset();
    if (!m) return;
    m->OnDisconnect.Unsubscribe(subscriptions_[0]);
    m->OnReconnect.Unsubscribe(subscriptions_[1]);
    m->OnReconnectFailed.Unsubscribe(subscriptions_[2]);
    m->OnOpponentDisconnect.Unsubscribe(subscriptions_[3]);
    m->OnOpponentReconnect.Unsubscribe(subscriptions_[4]);
    m->OnOpponentReconnectFailed.Unsubscribe(subscriptions_[5]);
    for (auto& id : subscriptions_) id = 0;
}

void GameConnectionUIManagerBase::GoToMainMenu() {
    engine::Log::Info("connection screen: to the main menu");
    SceneFlow::DefaultTransition(LobbycraftManager::Require().mainMenuSceneName);
}

void GameConnectionUIManagerBase::GoToGameOver() {
    engine::Log::Info("connection screen: to the game-over scene");
    SceneFlow::DefaultTransition(LobbycraftManager::Require().gameOverSceneName);
}

}  // namespace swingshot
