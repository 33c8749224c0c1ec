#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/RoomServiceListener.h"
#include "engine/net/RoomTypes.h"

namespace engine {

/// The realtime room service as the game sees it: connection, rooms, player properties, remote
/// calls, the room host, synchronised loads, the shared clock, networked objects, offline mode.
/// Implementations: the offline-only service (in process) and the network client of the room server,
/// which simulates rooms locally too while offline mode is on.
///
/// Main thread only. Every notification is delivered on the main thread: from Poll(), which the
/// engine calls at the start of each frame, or at the end of the operation that caused it.
class RoomService {
public:
    virtual ~RoomService() = default;

    // ---- connection ---------------------------------------------------------------------------

    /// Connects with the app's settings (default region). Asynchronous: *connected to master
    /// server* on success, *disconnected* with a cause on failure. False when an attempt could not
    /// start (already connected or connecting, or no address for the region).
    virtual bool ConnectUsingSettings() = 0;
    /// Connects with explicit settings (a fixed region, possibly empty for the default one).
    virtual bool ConnectUsingSettings(const RoomServiceSettings& settings) = 0;
    /// The app's configured settings.
    virtual const RoomServiceSettings& settings() const = 0;
    /// The game version sent to the server in the hello, which goes out once the socket opens: set
    /// right after ConnectUsingSettings it still applies to that connection.
    virtual void SetGameVersion(std::string_view version) = 0;
    virtual const std::string& gameVersion() const = 0;
    /// The local player's nickname, visible to others in a room.
    virtual void SetNickname(std::string_view nickname) = 0;
    virtual const std::string& nickname() const = 0;
    /// Ends the connection; *disconnected* follows.
    virtual void Disconnect() = 0;
    /// While on, rooms are simulated locally; switching it on produces *connected to master server*.
    virtual bool offlineMode() const = 0;
    virtual void SetOfflineMode(bool on) = 0;
    virtual bool IsConnected() const = 0;
    /// Connected and able to run room operations (at the master server or in a room).
    virtual bool IsConnectedAndReady() const = 0;
    virtual bool InRoom() const = 0;
    virtual ClientState State() const = 0;
    /// Region code of the current connection, as the server reports it ("" when not connected).
    virtual std::string CurrentRegion() const = 0;
    /// The shared clock: seconds, the same on every client of a room (estimated from round trips).
    virtual double Time() const = 0;

    // ---- rooms --------------------------------------------------------------------------------

    /// The room the client is in, or nullptr.
    virtual const Room* CurrentRoom() const = 0;
    /// The local player (actor 0 outside a room).
    virtual const RoomPlayer& LocalPlayer() const = 0;
    /// The room host, or nullptr outside a room.
    virtual const RoomPlayer* Host() const = 0;
    virtual bool IsHost() const = 0;
    /// Joins a random visible room with a free seat, or creates one with `options`.
    /// *joined room* (after *created room* when made) or *join random failed*.
    virtual bool JoinRandomOrCreateRoom(MatchmakingMode mode, const RoomOptions& options) = 0;
    /// Creates a room (an empty name lets the server choose). *created room* then *joined room*,
    /// or *create room failed*.
    virtual bool CreateRoom(std::string_view name, const RoomOptions& options) = 0;
    /// Joins the named room, creating it with `options` when it does not exist.
    /// *joined room* or *join room failed*.
    virtual bool JoinOrCreateRoom(std::string_view name, const RoomOptions& options) = 0;
    /// Leaves the room; with `becomeInactive` the seat is kept for a rejoin. *left room* follows.
    virtual bool LeaveRoom(bool becomeInactive) = 0;
    /// Room host only: offers the room to random matchmaking or hides it from it.
    virtual void SetRoomVisible(bool visible) = 0;
    /// Merges `properties` into the local player's table; *player properties updated* on all members.
    virtual bool SetLocalPlayerProperties(const NetTable& properties) = 0;
    /// Reconnects to the last server and takes back the seat of the last room.
    /// Returns whether an attempt started; *joined room* on success, *join room failed* on failure.
    virtual bool ReconnectAndRejoin() = 0;

    // ---- scenes -------------------------------------------------------------------------------

    /// When on, a room-synchronised load by the room host is repeated on this client.
    virtual void SetAutomaticallySyncScene(bool on) = 0;
    virtual bool automaticallySyncScene() const = 0;
    /// Room host: loads `scene` here and on every member. A plain load while offline.
    virtual bool LoadLevel(std::string_view scene) = 0;
    /// How scenes are loaded and which one is active; by default the current engine's scenes.
    struct SceneHooks {
        std::function<void(const std::string&)> load;
        std::function<std::string()> activeSceneName;
    };
    virtual void SetSceneHooks(SceneHooks hooks) = 0;

    // ---- networked objects --------------------------------------------------------------------

    /// Routes remote calls, streamed values and destroys for `objectId` to `handler` (not owned).
    /// Ids below 1000 are scene objects (the same id on every client); ids from 1000 up belong to
    /// the player whose actor number is id / 1000 (see AllocateObjectId).
    virtual void RegisterNetworkObject(int32_t objectId, NetworkObjectHandler& handler) = 0;
    virtual void UnregisterNetworkObject(int32_t objectId) = 0;
    /// A fresh object id owned by the local player; 0 outside a room.
    virtual int32_t AllocateObjectId() = 0;
    /// Remote call of `method` on `objectId` with `args`, to all members or to the others.
    virtual bool RemoteCall(int32_t objectId, std::string_view method, RpcTarget target,
                            const std::vector<NetValue>& args) = 0;
    /// The owner's new value of `objectId`, for the other members (and members who join later).
    virtual bool SendStreamValue(int32_t objectId, const NetValue& value) = 0;
    /// The latest streamed value of `objectId` known here.
    virtual std::optional<NetValue> LastStreamValue(int32_t objectId) const = 0;
    /// Removes `objectId` on every client (its handlers get OnNetworkDestroy).
    virtual bool NetworkDestroy(int32_t objectId) = 0;

    // ---- notifications ------------------------------------------------------------------------

    /// Adds a listener (not owned); it receives notifications until removed.
    virtual void AddListener(RoomServiceListener& listener) = 0;
    virtual void RemoveListener(RoomServiceListener& listener) = 0;
    /// Runs network I/O and delivers pending notifications. The engine calls it every frame.
    virtual void Poll() = 0;
    /// The descriptor that turns readable when a message from the server waits for Poll (the
    /// open socket), or -1: a loop asleep between frames watches it to wake for the message.
    virtual int ReadableDescriptor() const { return -1; }
};

/// The in-process offline room service: rooms are simulated locally while offline mode is on;
/// online connects fail with NoServerConfigured.
std::unique_ptr<RoomService> MakeOfflineRoomService();

}  // namespace engine
