#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// The in-match connection monitor's events, as the match session subscribes to them. The
/// monitor raises them when the local player or an opponent drops, comes back or fails to.
class GameConnectionManager : public engine::Component {
public:
    engine::Event<> OnDisconnect;
    engine::Event<> OnReconnect;
    engine::Event<> OnReconnectFailed;
    engine::Event<> OnOpponentDisconnect;
    engine::Event<> OnOpponentReconnect;
    engine::Event<> OnOpponentReconnectFailed;
};

}  // namespace swingshot
