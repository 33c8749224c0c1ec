#pragma once
#include "engine/scene/Component.h"
#include "online/ConnectionEventsLink.h"

namespace swingshot {

class GameConnectionManager;

/// Base of a match session: wires the session to the in-match connection monitor's six events.
/// Without a monitor in the scene nothing is subscribed.
class GameManagerBase : public engine::Component, public ConnectionEventHandlers {
public:
    /// Source of the connection events; optional. Scene data.
    GameConnectionManager* gameConnectionManager = nullptr;

    /// Subscribes the six handlers to the monitor's events.
    void OnEnable() override;
    /// Unsubscribes the same six.
    void OnDisable() override;

private:
    ConnectionEventsLink link_;
};

}  // namespace swingshot
