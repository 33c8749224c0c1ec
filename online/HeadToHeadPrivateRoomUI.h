#pragma once
#include "online/PrivateRoomUIManager.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace swingshot {

/// The head-to-head private-room screen's reactions: the status line and the no-connection notice.
class HeadToHeadPrivateRoomUI : public PrivateRoomUIManager {
public:
    engine::TextLabel* player1Name = nullptr;
    engine::TextLabel* player2Name = nullptr;
    /// The status line. Scene data.
    engine::TextLabel* status = nullptr;
    /// The error notice, with a button bound to MainMenu. Scene data.
    engine::GameObject* noConnectionPopup = nullptr;

    /// Status "Loading room", both names empty, notice hidden.
    void Awake() override;
    /// "Waiting for friend" while the player is alone in the room.
    void OnPlayersChanged(const std::vector<engine::RoomPlayer>& players) override;
    void OnError() override;
    void OnReady() override;
    void OnRoomReady() override {}

    /// Back to the main menu at once.
    void MainMenu();
};

}  // namespace swingshot
