/*
 * Fills in the online half of the room service for a build with no network client. Connecting
 * reports a disconnect to the listeners, and the other online operations either do nothing or
 * return false.
 */
#pragma once
#include "engine/net/RoomServiceBase.h"

namespace engine {

/// The room service without a network: offline mode simulates rooms in process; connecting
/// online reports *disconnected* with NoServerConfigured.
class OfflineRoomService final : public RoomServiceBase {
public:
    explicit OfflineRoomService(RoomServiceSettings settings = {});

protected:
    // Returns true even though no connection is made: the attempt counts as started, and its
    // failure reaches listeners as OnDisconnected with NoServerConfigured.
    bool OnlineConnect(const RoomServiceSettings& settings) override;
    void OnlineDisconnect() override {}
    void OnlineAbandon() override {}
    // False tells the caller that the operation did not start, so no notification is raised from
    // here.
    bool OnlineJoinRandom(const RoomOptions&) override { return false; }
    bool OnlineCreate(std::string_view, const RoomOptions&) override { return false; }
    bool OnlineJoinOrCreate(std::string_view, const RoomOptions&) override { return false; }
    bool OnlineLeave(bool) override { return false; }
    void OnlineSetVisible(bool) override {}
    bool OnlineSetProperties(const NetTable&) override { return false; }
    bool OnlineRejoin() override { return false; }
    bool OnlineLoadLevel(const std::string&) override { return false; }
    bool OnlineRemoteCall(int32_t, std::string_view, RpcTarget, const std::vector<NetValue>&) override {
        return false;
    }
    bool OnlineStream(int32_t, const NetValue&) override { return false; }
    bool OnlineDestroy(int32_t) override { return false; }
    void OnlineSetNickname(const std::string&) override {}
    // With no server to estimate a shared clock from, local seconds stand in for it.
    double OnlineTime() const override { return LocalSeconds(); }
    void OnlinePoll() override {}
};

}  // namespace engine
