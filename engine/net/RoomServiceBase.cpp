/*
 * Guards each room operation on the connection state, then either plays it out locally or passes
 * it to an online hook. Events are not sent directly: NotifyListeners and Post append closures to
 * one queue, and Flush runs them in order, so a call made from inside a callback is delivered
 * after that callback returns. Offline operations change the state first and flush last, so
 * callbacks see the finished result. Poll is the frame's entry point: it lets the online side
 * work, then flushes. Listeners and object handlers are held as plain pointers and must be removed
 * before they die.
 */
#include "engine/net/RoomServiceBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// The game version is read from the member, not the parameter, which has already been moved from;
// this relies on appSettings_ being declared before gameVersion_.
RoomServiceBase::RoomServiceBase(RoomServiceSettings appSettings)
    : appSettings_(std::move(appSettings)), gameVersion_(appSettings_.appVersion) {
    local_.isLocal = true;
    // Both default hooks look the engine up when called, so the service can be built before an
    // engine runs.
    sceneHooks_.load = [](const std::string& scene) {
        if (!Engine::HasCurrent()) {
            Log::Error("room service: cannot load scene '" + scene + "': no engine is running");
            return;
        }
        Engine::Current().scenes().LoadScene(scene);
    };
    sceneHooks_.activeSceneName = []() -> std::string {
        return Engine::HasCurrent() ? Engine::Current().scenes().activeScene().name() : std::string();
    };
    // Runs while the derived class is not yet built. State is still Disconnected here, so
    // SetOfflineMode does not reach the pure virtual OnlineAbandon.
    if (appSettings_.startInOfflineMode) SetOfflineMode(true);
}

// ---- connection -------------------------------------------------------------------------------

bool RoomServiceBase::ConnectUsingSettings() { return ConnectUsingSettings(appSettings_); }

bool RoomServiceBase::ConnectUsingSettings(const RoomServiceSettings& settings) {
    if (offline_) {
        Log::Warning("room service: connect ignored, offline mode is on");
        return false;
    }
    // A new connection starts only from Disconnected, so a second call during connecting or in a
    // room returns false and leaves the current one alone.
    if (state_ != ClientState::Disconnected) {
        Log::Warning(std::string("room service: connect ignored in state ") + ToString(state_));
        return false;
    }
    return OnlineConnect(settings);
}

void RoomServiceBase::SetNickname(std::string_view nickname) {
    // The name lives in two places: local_ survives room changes, while the seat in the room is
    // what LocalPlayer returns during play. Both are updated, and the online hook is called in
    // whatever state the connection has.
    local_.nickname = std::string(nickname);
    if (room_) {
        if (RoomPlayer* p = MutablePlayer(localActor_)) p->nickname = local_.nickname;
    }
    if (!offline_) OnlineSetNickname(local_.nickname);
}

void RoomServiceBase::Disconnect() {
    // Offline, disconnecting also switches offline mode off, so a later ConnectUsingSettings is
    // accepted. Online, the hook is responsible for the state change and the notification.
    if (offline_) {
        offline_ = false;
        room_.reset();
        localActor_ = 0;
        state_ = ClientState::Disconnected;
        NotifyListeners([](RoomServiceListener& l) { l.OnDisconnected(DisconnectCause::DisconnectByClient); });
        Flush();
        return;
    }
    if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
    OnlineDisconnect();
    Flush();
}

// Switching on ends ready for room operations and announces OnConnectedToMaster; switching off
// drops any room and ends Disconnected without a notification. Setting the current mode again does
// nothing.
void RoomServiceBase::SetOfflineMode(bool on) {
    if (on == offline_) return;
    if (on) {
        if (state_ != ClientState::Disconnected) {
            Log::Info("room service: dropping the online connection for offline mode");
            // Must come before the fields are reset below, while the online side still has its
            // connection state.
            OnlineAbandon();
        }
        offline_ = true;
        socketOpen_ = false;
        room_.reset();
        localActor_ = 0;
        streams_.clear();
        state_ = ClientState::ConnectedToMaster;
        NotifyListeners([](RoomServiceListener& l) { l.OnConnectedToMaster(); });
        Flush();
    } else {
        offline_ = false;
        room_.reset();
        localActor_ = 0;
        streams_.clear();
        state_ = ClientState::Disconnected;
    }
}

bool RoomServiceBase::IsConnectedAndReady() const {
    if (offline_) return true;
    return state_ == ClientState::ConnectedToMaster || state_ == ClientState::Joined;
}

double RoomServiceBase::Time() const { return offline_ ? LocalSeconds() : OnlineTime(); }

double RoomServiceBase::LocalSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// ---- rooms ------------------------------------------------------------------------------------

const RoomPlayer& RoomServiceBase::LocalPlayer() const {
    // In a room the seat's copy wins, since property changes are written there. The reference then
    // points into room_ and is dangling once the room is reset.
    if (room_) {
        if (const RoomPlayer* p = room_->FindPlayer(localActor_)) return *p;
    }
    return local_;
}

const RoomPlayer* RoomServiceBase::Host() const {
    if (!InRoom()) return nullptr;
    return room_->FindPlayer(room_->hostActor);
}

// The test for zero keeps a client without a seat from matching a room whose hostActor is 0.
bool RoomServiceBase::IsHost() const { return InRoom() && room_->hostActor == localActor_ && localActor_ != 0; }

RoomPlayer* RoomServiceBase::MutablePlayer(int actor) {
    if (!room_) return nullptr;
    for (RoomPlayer& p : room_->players) {
        if (p.actorNumber == actor) return &p;
    }
    return nullptr;
}

bool RoomServiceBase::RequireRoom(const char* what) const {
    if (InRoom()) return true;
    Log::Error(std::string("room service: ") + what + " needs a room; the client is " + ToString(state_));
    return false;
}

// Offline mode passes as well, because SetOfflineMode and an offline leave both set
// ConnectedToMaster. Joining while already in a room fails here.
bool RoomServiceBase::RequireMaster(const char* what) const {
    if (state_ == ClientState::ConnectedToMaster) return true;
    Log::Error(std::string("room service: ") + what + " needs a ready connection outside a room; the client is " +
               ToString(state_));
    return false;
}

void RoomServiceBase::OfflineEnterRoom(std::string name, const RoomOptions& options) {
    Room room;
    // The counter advances only for unnamed rooms, so the first two are "offline1" and "offline2".
    room.name = name.empty() ? "offline" + std::to_string(++offlineRooms_) : std::move(name);
    room.maxPlayers = options.maxPlayers;
    room.isVisible = options.isVisible;
    room.hostActor = 1;
    // The seat starts as a copy of local_, carrying over the nickname and the properties kept from
    // an earlier room.
    RoomPlayer me = local_;
    me.actorNumber = 1;
    me.isLocal = true;
    room.players.push_back(me);
    room_ = std::move(room);
    localActor_ = 1;
    // Object ids start over in each offline room, and stream values of the previous room are
    // dropped so a reused id does not show an old value.
    nextObject_ = 1;
    streams_.clear();
    state_ = ClientState::Joined;
    NotifyListeners([](RoomServiceListener& l) { l.OnCreatedRoom(); });
    NotifyListeners([](RoomServiceListener& l) { l.OnJoinedRoom(); });
    Flush();
}

// The matchmaking mode has no effect here and is not passed to the hook. Offline there is nothing
// to search, so a join always creates a room.
bool RoomServiceBase::JoinRandomOrCreateRoom(MatchmakingMode, const RoomOptions& options) {
    if (!RequireMaster("join random room")) return false;
    if (offline_) {
        OfflineEnterRoom("", options);
        return true;
    }
    return OnlineJoinRandom(options);
}

bool RoomServiceBase::CreateRoom(std::string_view name, const RoomOptions& options) {
    if (!RequireMaster("create room")) return false;
    if (offline_) {
        OfflineEnterRoom(std::string(name), options);
        return true;
    }
    return OnlineCreate(name, options);
}

bool RoomServiceBase::JoinOrCreateRoom(std::string_view name, const RoomOptions& options) {
    if (!RequireMaster("join or create room")) return false;
    if (offline_) {
        OfflineEnterRoom(std::string(name), options);
        return true;
    }
    return OnlineJoinOrCreate(name, options);
}

bool RoomServiceBase::LeaveRoom(bool becomeInactive) {
    if (!RequireRoom("leave room")) return false;
    if (offline_) {
        // Saves the properties before the seat goes away with the room, so the next offline room
        // starts with them. After the reset LocalPlayer would return local_ itself.
        local_.properties = LocalPlayer().properties;
        room_.reset();
        localActor_ = 0;
        state_ = ClientState::ConnectedToMaster;
        NotifyListeners([](RoomServiceListener& l) { l.OnLeftRoom(); });
        Flush();
        return true;
    }
    return OnlineLeave(becomeInactive);
}

void RoomServiceBase::SetRoomVisible(bool visible) {
    if (!RequireRoom("set room visibility")) return;
    if (offline_) {
        room_->isVisible = visible;
        NotifyListeners([visible](RoomServiceListener& l) { l.OnRoomPropertiesUpdated(NetTable{{"visible", visible}}); });
        Flush();
        return;
    }
    OnlineSetVisible(visible);
}

bool RoomServiceBase::SetLocalPlayerProperties(const NetTable& properties) {
    if (!RequireRoom("set player properties")) return false;
    if (offline_) {
        // Not null: offline and Joined means OfflineEnterRoom has seated actor 1.
        RoomPlayer* me = MutablePlayer(localActor_);
        for (const auto& [k, v] : properties) SetEntry(me->properties, k, v);
        // The closure holds copies because delivery may be delayed by a running Flush, and the
        // room may be gone by then.
        RoomPlayer copy = *me;
        NotifyListeners([copy, properties](RoomServiceListener& l) { l.OnPlayerPropertiesUpdated(copy, properties); });
        Flush();
        return true;
    }
    return OnlineSetProperties(properties);
}

bool RoomServiceBase::ReconnectAndRejoin() {
    if (offline_) return false;
    if (state_ != ClientState::Disconnected) return false;
    return OnlineRejoin();
}

// ---- scenes -----------------------------------------------------------------------------------

bool RoomServiceBase::LoadLevel(std::string_view scene) {
    const std::string name(scene);
    // Without other members to keep in step, the scene loads at once; in an online room the hook
    // decides when.
    if (offline_ || !InRoom()) {
        LoadSceneLocally(name);
        return true;
    }
    return OnlineLoadLevel(name);
}

void RoomServiceBase::LoadSceneLocally(const std::string& scene) {
    streams_.clear();
    sceneHooks_.load(scene);
}

void RoomServiceBase::FollowRoomScene(const std::string& scene) {
    if (scene.empty() || !autoSyncScene_) return;
    // Skips a scene that is already active, which would otherwise be loaded again from the start.
    if (sceneHooks_.activeSceneName && sceneHooks_.activeSceneName() == scene) return;
    LoadSceneLocally(scene);
}

// ---- networked objects ------------------------------------------------------------------------

void RoomServiceBase::RegisterNetworkObject(int32_t objectId, NetworkObjectHandler& handler) {
    // A second registration for the same id replaces the first handler.
    objects_[objectId] = &handler;
}

void RoomServiceBase::UnregisterNetworkObject(int32_t objectId) { objects_.erase(objectId); }

int32_t RoomServiceBase::AllocateObjectId() {
    if (!InRoom()) return 0;
    // Each actor gets its own block of ids: actor 2 counts 2001 to 2999. After 999 the counter
    // wraps, 999 % 999 + 1 = 1, so it never spills into the next actor's block.
    const int32_t id = localActor_ * 1000 + nextObject_;
    nextObject_ = nextObject_ % 999 + 1;
    return id;
}

bool RoomServiceBase::RemoteCall(int32_t objectId, std::string_view method, RpcTarget target,
                                 const std::vector<NetValue>& args) {
    if (!RequireRoom("remote call")) return false;
    if (offline_) {
        // The local player is alone offline, so a call to Others reaches nobody and still
        // succeeds.
        if (target == RpcTarget::All) {
            const std::string m(method);
            const int me = localActor_;
            Post([this, objectId, m, args, me] { DeliverRemoteCall(objectId, m, args, me); });
            Flush();
        }
        return true;
    }
    return OnlineRemoteCall(objectId, method, target, args);
}

bool RoomServiceBase::SendStreamValue(int32_t objectId, const NetValue& value) {
    if (!RequireRoom("stream value")) return false;
    // Stored before sending, so LastStreamValue also returns values this client sent. Offline the
    // object's own handler is not called.
    streams_[objectId] = value;
    if (offline_) return true;
    return OnlineStream(objectId, value);
}

std::optional<NetValue> RoomServiceBase::LastStreamValue(int32_t objectId) const {
    auto it = streams_.find(objectId);
    if (it == streams_.end()) return std::nullopt;
    return it->second;
}

bool RoomServiceBase::NetworkDestroy(int32_t objectId) {
    if (!RequireRoom("network destroy")) return false;
    if (offline_) {
        streams_.erase(objectId);
        Post([this, objectId] { DeliverDestroy(objectId); });
        Flush();
        return true;
    }
    return OnlineDestroy(objectId);
}

void RoomServiceBase::DeliverRemoteCall(int32_t objectId, const std::string& method, const std::vector<NetValue>& args,
                                        int sender) {
    auto it = objects_.find(objectId);
    if (it == objects_.end()) {
        Log::Warning("room service: remote call '" + method + "' for object " + std::to_string(objectId) +
                     ", which has no handler here");
        return;
    }
    it->second->OnRemoteCall(method, args, sender);
}

void RoomServiceBase::DeliverStream(int32_t objectId, const NetValue& value, int sender) {
    // The value is kept even without a handler, so an object registered later can still read it.
    streams_[objectId] = value;
    auto it = objects_.find(objectId);
    if (it != objects_.end()) it->second->OnStreamValue(value, sender);
}

void RoomServiceBase::DeliverDestroy(int32_t objectId) {
    streams_.erase(objectId);
    auto it = objects_.find(objectId);
    if (it == objects_.end()) return;
    NetworkObjectHandler* h = it->second;
    // Removed before the call, so the handler may unregister or delete itself, and a repeated
    // destroy finds nothing.
    objects_.erase(it);
    h->OnNetworkDestroy();
}

// ---- notifications ----------------------------------------------------------------------------

void RoomServiceBase::AddListener(RoomServiceListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void RoomServiceBase::RemoveListener(RoomServiceListener& listener) {
    for (auto& l : listeners_) {
        if (l == &listener) l = nullptr;
    }
    // A delivery running now walks the list by index: leave the hole for Flush to close.
    if (flushing_) {
        listenerHoles_ = true;
    } else {
        std::erase(listeners_, nullptr);
    }
}

void RoomServiceBase::NotifyListeners(std::function<void(RoomServiceListener&)> fn) {
    queue_.push_back([this, fn = std::move(fn)] {
        // The count is taken at delivery, so a listener added by a callback misses this
        // notification but gets the later ones. Slots emptied by RemoveListener are skipped.
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (RoomServiceListener* l = listeners_[i]) fn(*l);
        }
    });
}

void RoomServiceBase::Post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }

void RoomServiceBase::Flush() {
    // A nested call returns at once; the outer loop picks up whatever was queued.
    if (flushing_ || queue_.empty()) return;
    flushing_ = true;
    while (!queue_.empty()) {
        // Taken off the queue before it runs, so the callback can safely append more work.
        std::function<void()> fn = std::move(queue_.front());
        queue_.pop_front();
        fn();
    }
    flushing_ = false;
    // Only a removal during the delivery left holes; most polls deliver nothing and remove nothing.
    if (listenerHoles_) {
        listenerHoles_ = false;
        std::erase(listeners_, nullptr);
    }
}

void RoomServiceBase::Poll() {
    if (!offline_) OnlinePoll();
    Flush();
}

}  // namespace engine
