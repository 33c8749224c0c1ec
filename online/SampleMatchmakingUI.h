#pragma once
#include "online/MatchmakingUIManager.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace swingshot {

/// The matchmaking screen's reactions: the status line, the exit button and the no-connection notice.
class SampleMatchmakingUI : public MatchmakingUIManager {
public:
    /// The connection-error notice, with a button bound to MainMenu. Scene data.
    engine::GameObject* noConnectionPopup = nullptr;
    /// The status line. Scene data.
    engine::TextLabel* status = nullptr;
    /// The button that leaves matchmaking. Scene data.
    engine::GameObject* exitButton = nullptr;

    void Awake() override;
    void OnPlayersChanged(const std::vector<engine::RoomPlayer>& players) override;
    void OnMatchFound(const engine::RoomPlayer* player) override;
    void OnError() override;

    /// Back to the main menu, behind the fade.
    void MainMenu();

private:
    void Clear();
};

}  // namespace swingshot
