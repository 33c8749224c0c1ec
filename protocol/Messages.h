#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/Limits.h"
#include "protocol/Value.h"

namespace protocol {

/// Codes of the "failed" reply: why one request was turned down. The connection stays open.
enum class FailCode : int {
    BadMessage = 1,      ///< the request could not be decoded or broke a limit
    NotWelcomed = 2,     ///< a request before a successful hello
    NotInRoom = 3,       ///< a room request outside a room
    AlreadyInRoom = 4,   ///< a join or create while in a room
    RoomFull = 5,        ///< the named room has no free seat
    RoomNotFound = 6,    ///< the named room does not exist
    RoomExists = 7,      ///< create with a name that is taken
    NotHost = 8,         ///< a host-only request from a guest
    InvalidToken = 9,    ///< rejoin with an unknown, replaced or expired resume token
    NotOwner = 10,       ///< a streamed value or destroy for an object of another player
    TooManyRooms = 11,   ///< the server's room limit, or the connection's share of it, is reached
    StateLimit = 12,     ///< the change would make the room's state larger than a joiner accepts
    RegionUnavailable = 13,  ///< the region's directory cannot be reached: no matchmaking across nodes
};

/// Refusal codes sent just before the server closes a connection.
namespace refusal {
inline constexpr const char* kProtocolVersion = "ProtocolVersionMismatch";
inline constexpr const char* kGameVersion = "GameVersionMismatch";
inline constexpr const char* kAppId = "AppIdMismatch";
inline constexpr const char* kBadHello = "BadHello";
inline constexpr const char* kHelloTimeout = "HelloTimeout";
inline constexpr const char* kMessageTooLarge = "MessageTooLarge";
inline constexpr const char* kRateLimited = "RateLimited";
inline constexpr const char* kServerFull = "ServerFull";
inline constexpr const char* kShutdown = "ServerShutdown";
}  // namespace refusal

// ---- client to server -------------------------------------------------------------------------

/// First message of every connection.
struct Hello {
    static constexpr const char* kType = "hello";
    int protocolVersion = 0;
    std::string appId;
    std::string gameVersion;
    std::string nickname;
    /// The region the client asked for; informational, the server answers with its own.
    std::string region;
};
/// Takes back an inactive seat with the secret resume token issued at the last join.
struct Rejoin {
    static constexpr const char* kType = "rejoin";
    std::string token;
};
/// Changes the sender's nickname.
struct SetNickname {
    static constexpr const char* kType = "nick";
    std::string nickname;
};
/// Joins the oldest visible room with a free seat (fill mode), or creates one.
struct JoinRandom {
    static constexpr const char* kType = "joinRandom";
    int maxPlayers = 2;
};
/// Creates a room; an empty name lets the server pick one.
struct CreateRoom {
    static constexpr const char* kType = "create";
    std::string name;
    int maxPlayers = 2;
    bool visible = true;
};
/// Joins the named room, creating it with these options when it does not exist.
struct JoinOrCreate {
    static constexpr const char* kType = "joinOrCreate";
    std::string name;
    int maxPlayers = 2;
    bool visible = false;
};
/// Leaves the room; with becomeInactive the seat is kept for the player time to live.
struct LeaveRoom {
    static constexpr const char* kType = "leave";
    bool becomeInactive = true;
};
/// Host only: offers the room to random matchmaking or hides it.
struct SetVisible {
    static constexpr const char* kType = "visible";
    bool visible = false;
};
/// Merges entries into the sender's own property table.
struct SetProperties {
    static constexpr const char* kType = "props";
    Table properties;
};
/// Remote call on a networked object to every member (`toOthers` false) or every other member.
struct RpcRequest {
    static constexpr const char* kType = "rpc";
    int32_t object = 0;
    std::string method;
    bool toOthers = false;
    std::vector<Value> args;
};
/// The sender's latest value of one of its own networked objects, for the other members.
struct StreamRequest {
    static constexpr const char* kType = "stream";
    int32_t object = 0;
    Value value;
};
/// Removes a networked object on every member.
struct DestroyRequest {
    static constexpr const char* kType = "destroy";
    int32_t object = 0;
};
/// Host only: every member loads this scene.
struct LoadRequest {
    static constexpr const char* kType = "load";
    std::string scene;
};
/// Clock probe and heartbeat; `clientTime` is echoed back.
struct Ping {
    static constexpr const char* kType = "ping";
    double clientTime = 0;
};

/// Presents the ticket of a redirect to the node it names (protocol 2): takes the seat it holds.
struct PresentTicket {
    static constexpr const char* kType = "ticket";
    std::string ticket;
};

/// Anything a client may send.
using ClientMessage = std::variant<Hello, Rejoin, SetNickname, JoinRandom, CreateRoom, JoinOrCreate, LeaveRoom,
                                   SetVisible, SetProperties, RpcRequest, StreamRequest, DestroyRequest,
                                   LoadRequest, Ping, PresentTicket>;

// ---- server to client -------------------------------------------------------------------------

/// One member of a room as the server describes it.
struct PlayerInfo {
    int actor = 0;
    std::string nickname;
    Table properties;
    bool inactive = false;
    friend bool operator==(const PlayerInfo&, const PlayerInfo&) = default;
};

/// Hello accepted.
struct Welcome {
    static constexpr const char* kType = "welcome";
    int protocolVersion = 0;
    std::string region;
    /// Seconds of the server's clock.
    double serverTime = 0;
};
/// The connection is refused and will be closed; `code` is one of the refusal codes.
struct Refused {
    static constexpr const char* kType = "refused";
    std::string code;
    std::string message;
};
/// One request failed; `op` is the request's type.
struct Failed {
    static constexpr const char* kType = "failed";
    std::string op;
    int code = 0;
    std::string message;
};
/// The sender is in a room (after a join, a create or a rejoin).
struct Joined {
    static constexpr const char* kType = "joined";
    std::string room;
    int maxPlayers = 0;
    bool visible = true;
    bool created = false;
    int host = 0;
    /// Scene of the room's last synchronised load, empty when none.
    std::string scene;
    int you = 0;
    /// Secret for a later rejoin; issued to this client alone.
    std::string token;
    std::vector<PlayerInfo> players;
    /// The latest streamed value of each networked object.
    std::vector<std::pair<int32_t, Value>> streams;
};
/// The sender has left its room.
struct Left {
    static constexpr const char* kType = "left";
};
/// A player entered the room, or came back to its seat.
struct PlayerEntered {
    static constexpr const char* kType = "entered";
    PlayerInfo player;
};
/// A player left the room; `inactive` when its seat is kept for a rejoin.
struct PlayerLeft {
    static constexpr const char* kType = "playerLeft";
    int actor = 0;
    bool inactive = false;
};
/// A player's property table changed.
struct PlayerProps {
    static constexpr const char* kType = "playerProps";
    int actor = 0;
    Table changed;
};
/// A player's nickname changed.
struct PlayerNick {
    static constexpr const char* kType = "playerNick";
    int actor = 0;
    std::string nickname;
};
/// The room's visibility changed.
struct RoomVisible {
    static constexpr const char* kType = "roomVisible";
    bool visible = false;
};
/// The room host changed.
struct HostChanged {
    static constexpr const char* kType = "host";
    int actor = 0;
};
/// A remote call; `from` is stamped by the server.
struct RpcEvent {
    static constexpr const char* kType = "rpc";
    int from = 0;
    int32_t object = 0;
    std::string method;
    std::vector<Value> args;
};
/// A streamed value from the object's owner.
struct StreamEvent {
    static constexpr const char* kType = "stream";
    int from = 0;
    int32_t object = 0;
    Value value;
};
/// A networked object was destroyed.
struct DestroyEvent {
    static constexpr const char* kType = "destroyed";
    int32_t object = 0;
};
/// The room host loaded a scene; members with automatic scene sync follow.
struct LoadEvent {
    static constexpr const char* kType = "load";
    std::string scene;
};
/// Reply to a ping.
struct Pong {
    static constexpr const char* kType = "pong";
    double clientTime = 0;
    double serverTime = 0;
};

/// The room a request asked for lives on another node of the region (protocol 2): connect to
/// `address` and present `ticket` there. `op` is the request this answers.
struct Redirect {
    static constexpr const char* kType = "redirect";
    std::string op;
    std::string address;
    std::string ticket;
};

/// Anything the server may send.
using ServerMessage = std::variant<Welcome, Refused, Failed, Joined, Left, PlayerEntered, PlayerLeft, PlayerProps,
                                   PlayerNick, RoomVisible, HostChanged, RpcEvent, StreamEvent, DestroyEvent,
                                   LoadEvent, Pong, Redirect>;

/// Object ids at or above this belong to a player: id / kObjectsPerActor is the owner's actor number.
/// Lower ids are scene objects, which only the room host streams or destroys.
inline constexpr int32_t kObjectsPerActor = 1000;

}  // namespace protocol
