#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace swingshot {

class GameConnectionManager;

/// What follows the in-match connection monitor: the match session and the connection screens
/// handle its six events.
class ConnectionEventHandlers {
public:
    virtual void Disconnected() = 0;
    virtual void Reconnect() = 0;
    virtual void ReconnectFailed() = 0;
    virtual void OpponentDisconnected() = 0;
    virtual void OpponentReconnect() = 0;
    virtual void OpponentReconnectFailed() = 0;

protected:
    ~ConnectionEventHandlers() = default;
};

/// Keeps a set of handlers subscribed to a monitor's six events from Attach to Detach. The monitor
/// may be gone by the time of Detach (a scene torn down), which then has nothing to undo.
class ConnectionEventsLink {
public:
    /// Subscribes `handlers` to `monitor`'s events, after dropping an earlier attachment.
    void Attach(GameConnectionManager& monitor, ConnectionEventHandlers& handlers);
    void Detach();
    bool attached() const { return monitor_.Get() != nullptr; }

private:
    engine::SubscriptionId subscriptions_[6] = {};
    engine::Ref<GameConnectionManager> monitor_;
};

}  // namespace swingshot
