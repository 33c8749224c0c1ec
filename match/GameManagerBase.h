#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace swingshot {

class GameConnectionManager;

/// Base of a match session: wires the session to the in-match connection monitor's six events.
/// Without a monitor in the scene nothing is subscribed.
class GameManagerBase : public engine::Component {
public:
    /// Source of the connection events; optional. Scene data.
    GameConnectionManager* gameConnectionManager = nullptr;

    virtual void Disconnected() = 0;
    virtual void Reconnect() = 0;
    virtual void ReconnectFailed() = 0;
    virtual void OpponentDisconnected() = 0;
    virtual void OpponentReconnect() = 0;
    virtual void OpponentReconnectFailed() = 0;

    /// Subscribes the six handlers, in the order above.
    void OnEnable() override;
    /// Unsubscribes the same six.
    void OnDisable() override;

private:
    engine::SubscriptionId subscriptions_[6] = {};
    engine::Ref<GameConnectionManager> subscribed_;
};

}  // namespace swingshot
