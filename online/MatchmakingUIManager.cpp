/*
 * Subscribes on enable and unsubscribes on disable; subscribed_ records which manager the three
 * ids belong to.
 */
#include "online/MatchmakingUIManager.h"

#include "online/MatchmakingManager.h"

namespace swingshot {

void MatchmakingUIManager::OnEnable() {
    // A repeated enable would otherwise overwrite the ids and leave the first handlers attached
    // for good.
    if (!matchmakingManager || subscribed_) return;
    subscribed_ = engine::Ref<MatchmakingManager>(matchmakingManager);
    players_ = matchmakingManager->OnPlayersChanged.Subscribe(
        [this](const std::vector<engine::RoomPlayer>& players) { OnPlayersChanged(players); });
    found_ = matchmakingManager->OnMatchFound.Subscribe([this](const engine::RoomPlayer* p) { OnMatchFound(p); });
    error_ = matchmakingManager->OnError.Subscribe([this] { OnError(); });
}

void MatchmakingUIManager::OnDisable() {
    // Uses the manager recorded on enable, since the public pointer may have been reassigned.
    MatchmakingManager* m = subscribed_.Get();
    subscribed_.Reset();
    if (m) {
        m->OnPlayersChanged.Unsubscribe(players_);
        m->OnMatchFound.Unsubscribe(found_);
        m->OnError.Unsubscribe(error_);
    }
}

}  // namespace swingshot
