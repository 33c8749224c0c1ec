#pragma once
#include "online/GameConnectionUIManagerBase.h"

namespace engine {
class GameObject;
}

namespace swingshot {

/// A connection screen with only the two disconnect notices: it shows nothing when the local
/// rejoin fails and keeps the opponent notice when the opponent comes back.
class HardGameConnectionUIManager : public GameConnectionUIManagerBase {
public:
    engine::GameObject* disconnectPopup = nullptr;
    engine::GameObject* opponentDisconnectPopup = nullptr;

    void Start() override;
    void Disconnected() override;
    void Reconnect() override;
    void ReconnectFailed() override;
    void OpponentDisconnected() override;
    void OpponentReconnect() override {}
    void OpponentReconnectFailed() override {}

    /// The same as GoToMainMenu.
    void Continue();
    /// The game-over scene, a tenth of a second later.
    void GoToGameOver() override;

private:
    void HideBoth();
};

}  // namespace swingshot
