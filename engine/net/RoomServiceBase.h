#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/net/RoomService.h"

namespace engine {

/// What every room service shares: settings, local player, current room, listeners and the
/// notification queue, networked-object routing, scene hooks, and the offline simulation of rooms.
/// Each operation runs the offline simulation while offline mode is on and the matching `Online…`
/// hook otherwise; a network client implements the hooks.
class RoomServiceBase : public RoomService {
public:
    explicit RoomServiceBase(RoomServiceSettings appSettings);

    bool ConnectUsingSettings() override;
    bool ConnectUsingSettings(const RoomServiceSettings& settings) override;
    const RoomServiceSettings& settings() const override { return appSettings_; }
    void SetGameVersion(std::string_view version) override { gameVersion_ = std::string(version); }
    const std::string& gameVersion() const override { return gameVersion_; }
    void SetNickname(std::string_view nickname) override;
    const std::string& nickname() const override { return LocalPlayer().nickname; }
    void Disconnect() override;
    bool offlineMode() const override { return offline_; }
    void SetOfflineMode(bool on) override;
    bool IsConnected() const override { return offline_ || socketOpen_; }
    bool IsConnectedAndReady() const override;
    bool InRoom() const override { return room_.has_value() && state_ == ClientState::Joined; }
    ClientState State() const override { return state_; }
    std::string CurrentRegion() const override { return offline_ ? std::string() : region_; }
    double Time() const override;

    const Room* CurrentRoom() const override { return InRoom() ? &*room_ : nullptr; }
    const RoomPlayer& LocalPlayer() const override;
    const RoomPlayer* Host() const override;
    bool IsHost() const override;
    bool JoinRandomOrCreateRoom(MatchmakingMode mode, const RoomOptions& options) override;
    bool CreateRoom(std::string_view name, const RoomOptions& options) override;
    bool JoinOrCreateRoom(std::string_view name, const RoomOptions& options) override;
    bool LeaveRoom(bool becomeInactive) override;
    void SetRoomVisible(bool visible) override;
    bool SetLocalPlayerProperties(const NetTable& properties) override;
    bool ReconnectAndRejoin() override;

    void SetAutomaticallySyncScene(bool on) override { autoSyncScene_ = on; }
    bool automaticallySyncScene() const override { return autoSyncScene_; }
    bool LoadLevel(std::string_view scene) override;
    void SetSceneHooks(SceneHooks hooks) override { sceneHooks_ = std::move(hooks); }

    void RegisterNetworkObject(int32_t objectId, NetworkObjectHandler& handler) override;
    void UnregisterNetworkObject(int32_t objectId) override;
    int32_t AllocateObjectId() override;
    bool RemoteCall(int32_t objectId, std::string_view method, RpcTarget target,
                    const std::vector<NetValue>& args) override;
    bool SendStreamValue(int32_t objectId, const NetValue& value) override;
    std::optional<NetValue> LastStreamValue(int32_t objectId) const override;
    bool NetworkDestroy(int32_t objectId) override;

    void AddListener(RoomServiceListener& listener) override;
    void RemoveListener(RoomServiceListener& listener) override;
    void Poll() override;

protected:
    // Online hooks: called only while offline mode is off.
    virtual bool OnlineConnect(const RoomServiceSettings& settings) = 0;
    virtual void OnlineDisconnect() = 0;
    /// Drops the connection without a notification (offline mode is being switched on).
    virtual void OnlineAbandon() = 0;
    virtual bool OnlineJoinRandom(const RoomOptions& options) = 0;
    virtual bool OnlineCreate(std::string_view name, const RoomOptions& options) = 0;
    virtual bool OnlineJoinOrCreate(std::string_view name, const RoomOptions& options) = 0;
    virtual bool OnlineLeave(bool becomeInactive) = 0;
    virtual void OnlineSetVisible(bool visible) = 0;
    virtual bool OnlineSetProperties(const NetTable& properties) = 0;
    virtual bool OnlineRejoin() = 0;
    virtual bool OnlineLoadLevel(const std::string& scene) = 0;
    virtual bool OnlineRemoteCall(int32_t objectId, std::string_view method, RpcTarget target,
                                  const std::vector<NetValue>& args) = 0;
    virtual bool OnlineStream(int32_t objectId, const NetValue& value) = 0;
    virtual bool OnlineDestroy(int32_t objectId) = 0;
    virtual void OnlineSetNickname(const std::string& nickname) = 0;
    virtual double OnlineTime() const = 0;
    virtual void OnlinePoll() = 0;

    /// Queues a notification for every listener; delivered by Flush.
    void NotifyListeners(std::function<void(RoomServiceListener&)> fn);
    /// Queues any other main-thread callback (object handlers).
    void Post(std::function<void()> fn);
    /// Delivers queued notifications unless a delivery is already running further up the stack.
    void Flush();
    /// Delivers a remote call / streamed value / destroy to the object's handler, if any.
    void DeliverRemoteCall(int32_t objectId, const std::string& method, const std::vector<NetValue>& args,
                           int sender);
    void DeliverStream(int32_t objectId, const NetValue& value, int sender);
    void DeliverDestroy(int32_t objectId);
    /// Loads a scene through the hooks (the room told us to).
    void LoadSceneLocally(const std::string& scene);
    /// Loads the room's scene on joining when automatic scene sync is on and another scene is active.
    void FollowRoomScene(const std::string& scene);
    RoomPlayer* MutablePlayer(int actor);
    /// Seconds on this process's monotonic clock.
    double LocalSeconds() const;

    RoomServiceSettings appSettings_;
    std::string gameVersion_;
    ClientState state_ = ClientState::Disconnected;
    bool offline_ = false;
    bool socketOpen_ = false;
    std::string region_;
    std::optional<Room> room_;
    int localActor_ = 0;
    RoomPlayer local_;
    std::map<int32_t, NetValue> streams_;
    int32_t nextObject_ = 1;

private:
    bool RequireRoom(const char* what) const;
    bool RequireMaster(const char* what) const;
    void OfflineEnterRoom(std::string name, const RoomOptions& options);

    bool autoSyncScene_ = false;
    SceneHooks sceneHooks_;
    std::vector<RoomServiceListener*> listeners_;
    std::map<int32_t, NetworkObjectHandler*> objects_;
    std::deque<std::function<void()>> queue_;
    bool flushing_ = false;
    /// A listener was removed while a delivery ran; its slot is null until Flush ends.
    bool listenerHoles_ = false;
    int offlineRooms_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace engine
