#pragma once
#include "online/GameConnectionUIManagerBase.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace swingshot {

/// The connection screen with all four notices, the two disconnect notices with a live countdown.
class GameConnectionUIManager : public GameConnectionUIManagerBase {
public:
    /// Scene data, all six.
    engine::GameObject* disconnectPopup = nullptr;
    engine::GameObject* reconnectFailedPopup = nullptr;
    engine::GameObject* opponentDisconnectPopup = nullptr;
    engine::GameObject* opponentReconnectFailedPopup = nullptr;
    engine::TextLabel* localRejoinTimerText = nullptr;
    engine::TextLabel* opponentRejoinTimerText = nullptr;

    void Start() override;
    void Update() override;
    void Disconnected() override;
    void Reconnect() override;
    void ReconnectFailed() override;
    void OpponentDisconnected() override;
    void OpponentReconnect() override;
    void OpponentReconnectFailed() override;

private:
    void HideAll();
    void Show(engine::GameObject* popup, const char* what);
};

}  // namespace swingshot
