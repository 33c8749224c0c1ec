/*
 * Ties one handler object to one monitor by pairing each of the six events with a slot in
 * `subscriptions_`. Attach fills the slots and Detach gives them back by the same index, so the
 * two lists must change together.
 */
#include "online/ConnectionEventsLink.h"

#include "online/GameConnectionManager.h"

namespace swingshot {

void ConnectionEventsLink::Attach(GameConnectionManager& m, ConnectionEventHandlers& h) {
    Detach();
    monitor_ = engine::Ref<GameConnectionManager>(&m);
    // The lambdas keep a reference to `h`, so the handlers must outlive the link or Detach must
    // run first.
    subscriptions_[0] = m.OnDisconnect.Subscribe([&h] { h.Disconnected(); });
    subscriptions_[1] = m.OnReconnect.Subscribe([&h] { h.Reconnect(); });
    subscriptions_[2] = m.OnReconnectFailed.Subscribe([&h] { h.ReconnectFailed(); });
    subscriptions_[3] = m.OnOpponentDisconnect.Subscribe([&h] { h.OpponentDisconnected(); });
    subscriptions_[4] = m.OnOpponentReconnect.Subscribe([&h] { h.OpponentReconnect(); });
    subscriptions_[5] = m.OnOpponentReconnectFailed.Subscribe([&h] { h.OpponentReconnectFailed(); });
}

void ConnectionEventsLink::Detach() {
    GameConnectionManager* m = monitor_.Get();
    monitor_.Reset();
    // Null when the monitor is gone or nothing was attached, so a second Detach changes nothing.
    if (m) {
        m->OnDisconnect.Unsubscribe(subscriptions_[0]);
        m->OnReconnect.Unsubscribe(subscriptions_[1]);
        m->OnReconnectFailed.Unsubscribe(subscriptions_[2]);
        m->OnOpponentDisconnect.Unsubscribe(subscriptions_[3]);
        m->OnOpponentReconnect.Unsubscribe(subscriptions_[4]);
        m->OnOpponentReconnectFailed.Unsubscribe(subscriptions_[5]);
    }
    for (auto& id : subscriptions_) id = 0;
}

}  // namespace swingshot
