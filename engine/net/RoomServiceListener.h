#pragma once
#include <string>

#include "engine/net/RoomTypes.h"

namespace engine {

/// Receives the room service's notifications, on the main thread from the frame loop. Every method
/// does nothing by default. Components add themselves when enabled and remove themselves when
/// disabled (RoomService::AddListener / RemoveListener).
class RoomServiceListener {
public:
    virtual ~RoomServiceListener() = default;
    /// The connection to the service is open (the hello is under way).
    virtual void OnConnected() {}
    /// Connected and ready for room operations (also when offline mode is switched on).
    virtual void OnConnectedToMaster() {}
    /// The connection ended.
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    /// This client is in a room (after a join, a create or a rejoin).
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    /// The room that this client joined was created by this request (before OnJoinedRoom).
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    /// A join-or-create of a named room, or a rejoin, failed.
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    /// Another player entered the room, or came back to its seat.
    virtual void OnPlayerEnteredRoom(const RoomPlayer& /*player*/) {}
    /// Another player left the room (left, dropped or timed out).
    virtual void OnPlayerLeftRoom(const RoomPlayer& /*player*/) {}
    /// A player's property table changed; `changed` holds the entries that were set.
    virtual void OnPlayerPropertiesUpdated(const RoomPlayer& /*player*/, const NetTable& /*changed*/) {}
    /// Room properties changed (the room's "visible" flag).
    virtual void OnRoomPropertiesUpdated(const NetTable& /*changed*/) {}
    /// The room host changed.
    virtual void OnHostSwitched(const RoomPlayer& /*newHost*/) {}
};

/// A networked object's receiving side: remote calls, streamed values and the networked destroy
/// addressed to its object id. Every method does nothing by default.
class NetworkObjectHandler {
public:
    virtual ~NetworkObjectHandler() = default;
    /// A remote call arrived; `senderActor` is stamped by the server (the local actor offline).
    virtual void OnRemoteCall(const std::string& /*method*/, const std::vector<NetValue>& /*args*/,
                              int /*senderActor*/) {}
    /// The owner streamed a new value.
    virtual void OnStreamValue(const NetValue& /*value*/, int /*senderActor*/) {}
    /// The object was destroyed on every client; remove its scene object.
    virtual void OnNetworkDestroy() {}
};

}  // namespace engine
