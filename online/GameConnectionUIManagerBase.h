#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace swingshot {

class GameConnectionManager;

/// Base of the connection screens: while enabled, its six handlers follow the monitor's six events.
class GameConnectionUIManagerBase : public engine::Component {
public:
    /// The monitor whose events the screen shows. Scene data.
    GameConnectionManager* gameConnectionManager = nullptr;

    virtual void Disconnected() = 0;
    virtual void Reconnect() = 0;
    virtual void ReconnectFailed() = 0;
    virtual void OpponentDisconnected() = 0;
    virtual void OpponentReconnect() = 0;
    virtual void OpponentReconnectFailed() = 0;

    void OnEnable() override;
    void OnDisable() override;

    /// Back to the main menu, behind the fade.
    void GoToMainMenu();
    /// To the match result, behind the fade.
    virtual void GoToGameOver();

private:
    engine::SubscriptionId subscriptions_[6] = {};
    engine::Ref<GameConnectionManager> subscribed_;
};

}  // namespace swingshot
