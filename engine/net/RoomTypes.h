#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/net/NetValue.h"

namespace engine {

/// The state of the connection to the room service.
enum class ClientState {
    Disconnected,
    Connecting,        ///< socket and hello under way
    ConnectedToMaster, ///< connected and ready for room operations, not in a room
    Joining,           ///< a join, create or rejoin is under way
    Joined,            ///< in a room
    Leaving,           ///< a leave is under way
    Disconnecting,
};
const char* ToString(ClientState state);

/// Why the connection ended, as reported with *disconnected*.
enum class DisconnectCause {
    None,
    DisconnectByClient,   ///< the game called Disconnect
    ServerUnreachable,    ///< the connection could not be opened
    ConnectionLost,       ///< the socket closed without a refusal
    Timeout,              ///< the server fell silent (missed heartbeats)
    GameVersionMismatch,  ///< the server runs another game version
    AppIdMismatch,        ///< the server serves another application
    ProtocolMismatch,     ///< the server speaks another protocol version
    RefusedByServer,      ///< any other refusal (rate limit, message size, server full, shutdown)
    NoServerConfigured,   ///< no room server address for the region (offline-only build)
};
const char* ToString(DisconnectCause cause);

/// How a random join picks a room. Fill mode joins the oldest open room first.
enum class MatchmakingMode { FillRoom };

/// Who receives a remote call.
enum class RpcTarget {
    All,    ///< every member of the room, the sender included
    Others, ///< every member but the sender
};

/// Codes of failure notifications. 1-11 come from the server; 100 and up from the client.
enum class RoomErrorCode : int {
    BadMessage = 1,
    NotWelcomed = 2,
    NotInRoom = 3,
    AlreadyInRoom = 4,
    RoomFull = 5,
    RoomNotFound = 6,
    RoomExists = 7,
    NotHost = 8,
    InvalidToken = 9,
    NotOwner = 10,
    TooManyRooms = 11,
    ConnectionLost = 100,  ///< the connection ended while the operation was under way
};

/// Options of a room that a create (or join-or-create) makes.
struct RoomOptions {
    /// Seats in the room, 1 to 16.
    int maxPlayers = 2;
    /// Offered to random matchmaking.
    bool isVisible = true;
};

/// A member of the current room.
struct RoomPlayer {
    /// Number of the player's seat in the room, from 1; 0 for the local player outside a room.
    int actorNumber = 0;
    std::string nickname;
    NetTable properties;
    bool isLocal = false;
};

/// The room the client is in.
struct Room {
    std::string name;
    int maxPlayers = 0;
    bool isVisible = true;
    /// Actor number of the room host; 0 while no member is present.
    int hostActor = 0;
    /// Members present, by actor number (members that dropped out are not listed).
    std::vector<RoomPlayer> players;

    int PlayerCount() const { return static_cast<int>(players.size()); }
    const RoomPlayer* FindPlayer(int actor) const {
        for (const RoomPlayer& p : players) {
            if (p.actorNumber == actor) return &p;
        }
        return nullptr;
    }
};

/// Where and how to connect. The app's settings come from the environment (see FromEnvironment).
struct RoomServiceSettings {
    std::string appId = "swingshot";
    /// Game version sent at connect unless SetGameVersion gave one.
    std::string appVersion = "1.0";
    /// Region to connect to; empty means `defaultRegion`.
    std::string fixedRegion;
    std::string defaultRegion = "local";
    /// Region code -> "host:port" of its room server.
    std::map<std::string, std::string> regionAddresses = {{"local", "127.0.0.1:7350"}};
    bool startInOfflineMode = false;

    /// Defaults overridden by SWINGSHOT_ROOMS_REGIONS ("code=host:port,code=host:port"),
    /// SWINGSHOT_ROOMS_DEFAULT_REGION, SWINGSHOT_ROOMS_APP_ID and SWINGSHOT_ROOMS_APP_VERSION.
    /// Throws std::invalid_argument with the variable's name on a malformed value.
    static RoomServiceSettings FromEnvironment();
    /// The region a connect with these settings goes to.
    const std::string& EffectiveRegion() const { return fixedRegion.empty() ? defaultRegion : fixedRegion; }
};

}  // namespace engine
