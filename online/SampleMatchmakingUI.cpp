/*
 * Shows the state of a search for an opponent as a status text, or as a notice when the connection
 * fails. Both outcome handlers clear the screen first, so the notice and an old text do not appear
 * together.
 */
#include "online/SampleMatchmakingUI.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "kit/SceneFlow.h"
#include "online/LobbycraftManager.h"

namespace swingshot {

void SampleMatchmakingUI::Awake() {
    if (!noConnectionPopup || !status || !exitButton) {
        throw std::logic_error("SampleMatchmakingUI needs its notice, status line and exit button");
    }
    noConnectionPopup->SetActive(false);
    status->SetText("Looking for match");
}

void SampleMatchmakingUI::Clear() {
    noConnectionPopup->SetActive(false);
    status->SetText("");
}

void SampleMatchmakingUI::OnPlayersChanged(const std::vector<engine::RoomPlayer>&) {}

void SampleMatchmakingUI::OnMatchFound(const engine::RoomPlayer*) {
    Clear();
    status->SetText("Match found");
    // Once a match is found the player can no longer back out through this button.
    exitButton->SetActive(false);
    engine::Log::Info("matchmaking screen: match found");
}

void SampleMatchmakingUI::OnError() {
    Clear();
    noConnectionPopup->SetActive(true);
    engine::Log::Info("matchmaking screen: no-connection notice");
}

void SampleMatchmakingUI::MainMenu() { SceneFlow::DefaultTransition(LobbycraftManager::Require().mainMenuSceneName); }

}  // namespace swingshot
