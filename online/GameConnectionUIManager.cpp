/*
 * Shows one connection notice at a time and keeps its countdown current. The base class routes
 * monitor events to the handlers here; each one either hides everything or goes through Show, so
 * the latest event replaces the notice before it. Update rewrites the visible notice's countdown
 * every frame.
 */
#include "online/GameConnectionUIManager.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "online/GameConnectionManager.h"

namespace swingshot {

namespace {
/// Seconds left, rounded up: 10 at the moment of a first loss, 1 in its last second.
std::string Countdown(float seconds) { return std::to_string(static_cast<int>(std::ceil(std::max(seconds, 0.0f)))); }
}  // namespace

void GameConnectionUIManager::Start() {
    if (!disconnectPopup || !reconnectFailedPopup || !opponentDisconnectPopup || !opponentReconnectFailedPopup ||
        !localRejoinTimerText || !opponentRejoinTimerText || !gameConnectionManager) {
        throw std::logic_error("GameConnectionUIManager needs its monitor, four notices and two countdowns");
    }
    HideAll();
}

void GameConnectionUIManager::Update() {
    if (!gameConnectionManager) return;
    // Rounded up, so 9.2 seconds left reads "10" and "0" appears only when the budget is spent.
    if (disconnectPopup->activeSelf()) localRejoinTimerText->SetText(Countdown(gameConnectionManager->RejoinTimer()));
    if (opponentDisconnectPopup->activeSelf()) {
        opponentRejoinTimerText->SetText(Countdown(gameConnectionManager->OpponentRejoinTimer()));
    }
}

void GameConnectionUIManager::HideAll() {
    for (engine::GameObject* p : {disconnectPopup, reconnectFailedPopup, opponentDisconnectPopup, opponentReconnectFailedPopup}) {
        p->SetActive(false);
    }
}

void GameConnectionUIManager::Show(engine::GameObject* popup, const char* what) {
    // Hiding first keeps the one-notice rule, also when an opponent event arrives during a local
    // loss.
    HideAll();
    popup->SetActive(true);
    engine::Log::Info(std::string("connection screen: ") + what);
    // Fills in the countdown right away; otherwise the notice could open with the text of an
    // earlier loss.
    Update();
}

void GameConnectionUIManager::Disconnected() { Show(disconnectPopup, "disconnect notice"); }
void GameConnectionUIManager::Reconnect() { HideAll(); }
void GameConnectionUIManager::ReconnectFailed() { Show(reconnectFailedPopup, "reconnect-failed notice"); }
void GameConnectionUIManager::OpponentDisconnected() { Show(opponentDisconnectPopup, "opponent-disconnect notice"); }
void GameConnectionUIManager::OpponentReconnect() { HideAll(); }
void GameConnectionUIManager::OpponentReconnectFailed() {
    Show(opponentReconnectFailedPopup, "opponent-reconnect-failed notice");
}

}  // namespace swingshot
