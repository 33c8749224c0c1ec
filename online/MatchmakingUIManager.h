#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/net/RoomTypes.h"
#include "engine/scene/Component.h"

namespace swingshot {

class MatchmakingManager;

/// Base of matchmaking screens: while enabled, its three handlers follow the manager's events.
class MatchmakingUIManager : public engine::Component {
public:
    /// The manager whose events the screen shows. Scene data.
    MatchmakingManager* matchmakingManager = nullptr;

    virtual void OnPlayersChanged(const std::vector<engine::RoomPlayer>& players) = 0;
    virtual void OnMatchFound(const engine::RoomPlayer* player) = 0;
    virtual void OnError() = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<MatchmakingManager> subscribed_;
    engine::SubscriptionId players_ = 0, found_ = 0, error_ = 0;
};

}  // namespace swingshot
