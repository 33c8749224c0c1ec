#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/net/RoomTypes.h"
#include "engine/scene/Component.h"

namespace swingshot {

class PrivateRoomManager;

/// Base of private-room screens: while enabled, its four handlers follow the manager's events.
class PrivateRoomUIManager : public engine::Component {
public:
    /// The manager whose events the screen shows. Scene data.
    PrivateRoomManager* privateRoomManager = nullptr;

    virtual void OnPlayersChanged(const std::vector<engine::RoomPlayer>& players) = 0;
    virtual void OnError() = 0;
    virtual void OnReady() = 0;
    virtual void OnRoomReady() = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<PrivateRoomManager> subscribed_;
    engine::SubscriptionId players_ = 0, error_ = 0, ready_ = 0, roomReady_ = 0;
};

}  // namespace swingshot
