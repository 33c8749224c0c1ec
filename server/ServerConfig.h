#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/Limits.h"

namespace rooms {

/// Settings of the room server. Each has a flag and an environment variable (flags win).
struct ServerConfig {
    /// Address to listen on; loopback unless told otherwise.
    std::string bindAddress = "127.0.0.1";
    /// TCP port for WebSocket, /healthz and /metrics; 0 picks a free port (printed at start).
    uint16_t port = 7350;
    /// Region code this server reports to its clients (as used in invite links).
    std::string region = "local";
    /// Application id a client must present.
    std::string appId = "swingshot";
    /// Game version a client must present; other versions are refused.
    std::string gameVersion = "1.0";
    /// Open connections at most, counted from the TCP accept; further ones are refused. 0 derives
    /// it from the descriptor limit at start (a larger setting than that limit allows is an error).
    size_t maxConnections = 0;
    /// Connections still in their HTTP upgrade at most; past it the oldest is closed.
    size_t maxPendingUpgrades = 1024;
    /// Rooms at most.
    size_t maxRooms = 20000;
    /// Rooms one connection may create per minute, and may have created that still exist.
    int roomsPerMinute = 12;
    int roomsHeld = 4;
    /// Largest client message in bytes (at most protocol::kMaxClientMessageBytes).
    size_t maxMessageBytes = protocol::kMaxClientMessageBytes;
    /// Sustained client messages per second, and the burst above it, before the client is cut off.
    double rateLimit = 40;
    double rateBurst = 80;
    /// Outbound bytes queued for one client before it counts as too slow and is cut off.
    size_t sendQueueBytes = 256 * 1024;
    /// How long an inactive seat (dropped or left inactive) is kept for a rejoin, in milliseconds.
    int playerTtlMs = 15000;
    /// A connection that shows no sign of life (data or heartbeat pong) for this long is closed, ms.
    int heartbeatTimeoutMs = 4000;
    /// Time a new connection has to finish its WebSocket handshake and hello, ms.
    int helloTimeoutMs = 3000;
    /// Redis of the region as "host:port"; empty runs this server alone (no region).
    std::string redisAddress;
    /// This node's id within the region (default: the advertised address).
    std::string nodeId;
    /// "host:port" clients are sent to when their room is on this node (default: the bind address
    /// and the port listened on).
    std::string advertisedAddress;
    /// File whose first line is the region's shared secret, which signs the tickets of redirects
    /// between nodes; required with a Redis. There is no built-in secret.
    std::string regionSecretFile;
    /// How long this node counts as alive in the region without renewing its lease, ms.
    int nodeLeaseMs = 3000;
    /// "debug", "info", "warning" or "error".
    std::string logLevel = "info";
    /// The scheduler time slice the server asks the kernel for, microseconds (0: the kernel's
    /// default). A short slice lets the server run as soon as a message wakes it instead of after
    /// another process on its core has used up its own, a few milliseconds, on every wake-up.
    int timeSliceUs = 0;
};

/// Outcome of reading the command line and the environment.
struct ServerConfigResult {
    ServerConfig config;
    bool help = false;
    /// Empty when everything was valid.
    std::string error;
};

/// Reads SWINGSHOT_ROOMS_* variables through `getEnv` (returns nullptr when unset), then the flags.
ServerConfigResult ParseServerConfig(const std::vector<std::string>& args,
                                     const std::function<const char*(const char*)>& getEnv);
/// The --help text.
std::string ServerUsage();

}  // namespace rooms
