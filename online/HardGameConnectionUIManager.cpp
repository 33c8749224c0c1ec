/*
 * Shows one of two disconnect notices, hiding both before each change so that they don't appear
 * together. Both ways out of the screen end in the base class's scene changes.
 */
#include "online/HardGameConnectionUIManager.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"

namespace swingshot {

void HardGameConnectionUIManager::Start() {
    if (!disconnectPopup || !opponentDisconnectPopup) {
        throw std::logic_error("HardGameConnectionUIManager needs its two notices");
    }
    HideBoth();
}

void HardGameConnectionUIManager::HideBoth() {
    disconnectPopup->SetActive(false);
    opponentDisconnectPopup->SetActive(false);
}

void HardGameConnectionUIManager::Disconnected() {
    HideBoth();
    disconnectPopup->SetActive(true);
}

void HardGameConnectionUIManager::Reconnect() { HideBoth(); }
void HardGameConnectionUIManager::ReconnectFailed() { HideBoth(); }

void HardGameConnectionUIManager::OpponentDisconnected() {
    HideBoth();
    opponentDisconnectPopup->SetActive(true);
}

void HardGameConnectionUIManager::Continue() { GoToMainMenu(); }

void HardGameConnectionUIManager::GoToGameOver() {
    // The base version is named explicitly: a plain GoToGameOver() would call this override again
    // and keep rescheduling itself every 0.1 seconds.
    Invoke("_GoToGameOverScene", 0.1f, [this] { GameConnectionUIManagerBase::GoToGameOver(); });
}

}  // namespace swingshot
