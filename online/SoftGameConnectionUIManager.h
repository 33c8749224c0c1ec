#pragma once
#include "online/GameConnectionUIManagerBase.h"

namespace engine {
class GameObject;
}

namespace swingshot {

/// A connection screen that ignores the opponent's disconnect and reports only the failures.
class SoftGameConnectionUIManager : public GameConnectionUIManagerBase {
public:
    engine::GameObject* disconnectPopup = nullptr;
    engine::GameObject* reconnectFailedPopup = nullptr;
    engine::GameObject* opponentReconnectFailedPopup = nullptr;

    void Start() override;
    void Disconnected() override;
    void Reconnect() override;
    void ReconnectFailed() override;
    void OpponentDisconnected() override {}
    void OpponentReconnect() override;
    void OpponentReconnectFailed() override;

private:
    void HideAll();
    void Show(engine::GameObject* popup);
};

}  // namespace swingshot
