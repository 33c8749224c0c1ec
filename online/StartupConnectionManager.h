#pragma once
#include "online/RoomListenerComponent.h"

namespace engine {
class GameObject;
}

namespace swingshot {

/// The connection scene's first connection to the room service: moves on to the main menu once
/// connected, and shows the cannot-connect notice when the connection fails or takes longer than
/// `maxWaitTime`. The notice's retry button reloads the scene.
class StartupConnectionManager : public RoomListenerComponent {
public:
    /// The cannot-connect notice, with a retry button bound to Reload. Scene data.
    engine::GameObject* connectionErrorUI = nullptr;
    /// Seconds spent in the scene.
    float timer = 0;
    /// Seconds after which the notice shows while the menu has not been loaded. Scene data.
    float maxWaitTime = 5;
    /// Set once the move to the main menu has started.
    bool hasLoadedScene = false;

    void Start() override;
    void Update() override;
    void OnConnectedToMaster() override;
    void OnDisconnected(engine::DisconnectCause cause) override;

    /// Plain load of the active scene: start over.
    void Reload();
};

}  // namespace swingshot
