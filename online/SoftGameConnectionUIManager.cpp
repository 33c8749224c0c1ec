/*
 * Switches three connection notices so that at most one is showing. Each failure event hides all
 * three before it activates its own, and both reconnect events only hide.
 */
#include "online/SoftGameConnectionUIManager.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace swingshot {

void SoftGameConnectionUIManager::Start() {
    // HideAll and Show use the pointers unchecked, so a missing notice stops the scene here and
    // not at the first lost connection.
    if (!disconnectPopup || !reconnectFailedPopup || !opponentReconnectFailedPopup) {
        throw std::logic_error("SoftGameConnectionUIManager needs its three notices");
    }
    // The notices may be active in the scene data, so they start hidden.
    HideAll();
}

void SoftGameConnectionUIManager::HideAll() {
    disconnectPopup->SetActive(false);
    reconnectFailedPopup->SetActive(false);
    opponentReconnectFailedPopup->SetActive(false);
}

void SoftGameConnectionUIManager::Show(engine::GameObject* popup) {
    HideAll();
    popup->SetActive(true);
}

void SoftGameConnectionUIManager::Disconnected() { Show(disconnectPopup); }
void SoftGameConnectionUIManager::Reconnect() { HideAll(); }
void SoftGameConnectionUIManager::ReconnectFailed() { Show(reconnectFailedPopup); }
void SoftGameConnectionUIManager::OpponentReconnect() { HideAll(); }
void SoftGameConnectionUIManager::OpponentReconnectFailed() { Show(opponentReconnectFailedPopup); }

}  // namespace swingshot
