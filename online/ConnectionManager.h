#pragma once
#include "online/RoomListenerComponent.h"

namespace swingshot {

/// Keeps a scene connected to the room service in the background: before the first frame it turns
/// offline mode off, connects when not connected and leaves any room; after the app comes back
/// from the background it reconnects once, half a second later, if the connection was lost.
class ConnectionManager : public RoomListenerComponent {
public:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnConnectedToMaster() override;
    void OnDisconnected(engine::DisconnectCause cause) override;

private:
    void CheckConnectedAndReconnect();
};

}  // namespace swingshot
