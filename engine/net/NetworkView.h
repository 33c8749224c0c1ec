#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/net/RoomService.h"
#include "engine/scene/Component.h"

namespace engine {

/// Base of networked components: while enabled it receives the remote calls, streamed values and
/// networked destroy addressed to `viewId` through the engine's room service. Derived components
/// override OnRemoteCall / OnStreamValue; the default OnNetworkDestroy destroys the scene object.
class NetworkView : public Component, public NetworkObjectHandler {
public:
    /// The object's id. Scene objects set it in the scene (1 to 999, the same on every client);
    /// 0 takes a fresh id owned by the local player when first enabled in a room.
    int32_t viewId = 0;

    /// Actor number of the owner: the id's player, or the room host for scene objects.
    int OwnerActor() const;
    /// True when the local player owns the object (always true outside online rooms).
    bool IsMine() const;
    /// Remote call of `method` on this object's copies; see RoomService::RemoteCall.
    bool RPC(std::string_view method, RpcTarget target, const std::vector<NetValue>& args = {});
    /// Streams the owner's value to the other members; see RoomService::SendStreamValue.
    bool Stream(const NetValue& value);
    /// The latest streamed value known here.
    std::optional<NetValue> LastStreamValue() const;
    /// Removes the object on every client; outside a room only here.
    void NetworkDestroy();

    void OnEnable() override;
    void OnDisable() override;
    void OnNetworkDestroy() override;

protected:
    /// The engine's room service.
    static RoomService& service();

private:
    bool registered_ = false;
};

}  // namespace engine
