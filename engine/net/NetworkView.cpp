/*
 * Ties a component to the room service through its viewId: enabling registers it as the handler
 * for that id and disabling removes it. Calls and streamed values go straight to the current
 * engine's service, looked up afresh each time.
 */
#include "engine/net/NetworkView.h"

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

RoomService& NetworkView::service() { return Engine::Current().roomService(); }

int NetworkView::OwnerActor() const {
    // Integer division gives the actor: id 2003 belongs to actor 2, while 999 falls through to the
    // room host, or 0 without a room.
    if (viewId >= 1000) return viewId / 1000;
    const Room* room = service().CurrentRoom();
    return room ? room->hostActor : 0;
}

bool NetworkView::IsMine() const {
    RoomService& s = service();
    if (s.offlineMode() || !s.InRoom()) return true;
    return OwnerActor() == s.LocalPlayer().actorNumber;
}

bool NetworkView::RPC(std::string_view method, RpcTarget target, const std::vector<NetValue>& args) {
    return service().RemoteCall(viewId, method, target, args);
}

bool NetworkView::Stream(const NetValue& value) { return service().SendStreamValue(viewId, value); }

std::optional<NetValue> NetworkView::LastStreamValue() const { return service().LastStreamValue(viewId); }

void NetworkView::NetworkDestroy() {
    if (!service().InRoom() || !service().NetworkDestroy(viewId)) Destroy(&gameObject());
}

void NetworkView::OnEnable() {
    RoomService& s = service();
    // An id taken here is kept, so enabling again registers the same one.
    if (viewId == 0 && s.InRoom()) viewId = s.AllocateObjectId();
    if (viewId != 0) {
        s.RegisterNetworkObject(viewId, *this);
        registered_ = true;
    }
}

void NetworkView::OnDisable() {
    if (registered_) service().UnregisterNetworkObject(viewId);
    registered_ = false;
}

void NetworkView::OnNetworkDestroy() {
    // Cleared first so that a later OnDisable does not unregister the id again.
    registered_ = false;
    Destroy(&gameObject());
}

}  // namespace engine
