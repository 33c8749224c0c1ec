/*
 * Drives the private room's status line from room callbacks: loading at Awake, waiting while one
 * player is present, starting once ready. An error leaves that text alone and opens the notice.
 */
#include "online/HeadToHeadPrivateRoomUI.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "kit/SceneFlow.h"
#include "online/LobbycraftManager.h"

namespace swingshot {

namespace {
// Sends each status to both the label and the log, so the log shows the same steps as the screen.
void SetStatus(engine::TextLabel& status, const std::string& text) {
    status.SetText(text);
    engine::Log::Info("private room status: " + text);
}
}  // namespace

void HeadToHeadPrivateRoomUI::Awake() {
    if (!player1Name || !player2Name || !status || !noConnectionPopup) {
        throw std::logic_error("HeadToHeadPrivateRoomUI needs its two names, status and notice");
    }
    SetStatus(*status, "Loading room");
    player1Name->SetText("");
    player2Name->SetText("");
    noConnectionPopup->SetActive(false);
}

void HeadToHeadPrivateRoomUI::OnPlayersChanged(const std::vector<engine::RoomPlayer>& players) {
    // Other counts keep the current text; the move to "Starting game" comes from OnReady.
    if (players.size() == 1) SetStatus(*status, "Waiting for friend");
}

void HeadToHeadPrivateRoomUI::OnReady() { SetStatus(*status, "Starting game"); }

void HeadToHeadPrivateRoomUI::OnError() {
    engine::Log::Info("private room: no connection notice");
    noConnectionPopup->SetActive(true);
}

void HeadToHeadPrivateRoomUI::MainMenu() {
    SceneFlow::Load(LobbycraftManager::MainMenuScene());
}

}  // namespace swingshot
