/*
 * Attaches four handlers to a room manager's events on enable and detaches them on disable. The
 * Ref remembers which manager was used, so a later change of the public pointer does not misdirect
 * the detaching.
 */
#include "online/PrivateRoomUIManager.h"

#include "online/PrivateRoomManager.h"

namespace swingshot {

void PrivateRoomUIManager::OnEnable() {
    // A repeated enable must not register the handlers twice.
    if (!privateRoomManager || subscribed_) return;
    subscribed_ = engine::Ref<PrivateRoomManager>(privateRoomManager);
    players_ = privateRoomManager->OnPlayersChanged.Subscribe(
        [this](const std::vector<engine::RoomPlayer>& players) { OnPlayersChanged(players); });
    error_ = privateRoomManager->OnError.Subscribe([this] { OnError(); });
    ready_ = privateRoomManager->OnReady.Subscribe([this] { OnReady(); });
    roomReady_ = privateRoomManager->OnRoomReady.Subscribe([this] { OnRoomReady(); });
}

void PrivateRoomUIManager::OnDisable() {
    PrivateRoomManager* m = subscribed_.Get();
    subscribed_.Reset();
    if (m) {
        m->OnPlayersChanged.Unsubscribe(players_);
        m->OnError.Unsubscribe(error_);
        m->OnReady.Unsubscribe(ready_);
        m->OnRoomReady.Unsubscribe(roomReady_);
    }
}

}  // namespace swingshot
