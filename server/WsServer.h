#pragma once
#include <cstdint>
#include <memory>

#include "server/ServerConfig.h"

namespace rooms {

class RoomServer;

/// The network side of the room server: one TCP port serving WebSocket clients and plain HTTP
/// GET /healthz and /metrics. One thread runs everything, so the room logic needs no locks.
class WsServer {
public:
    /// Throws std::runtime_error when the configured connection limit is more than the descriptor
    /// limit allows.
    explicit WsServer(ServerConfig config);
    ~WsServer();
    WsServer(const WsServer&) = delete;
    WsServer& operator=(const WsServer&) = delete;

    /// Open sockets at most (from accept to close): the configured limit, or at start what the
    /// descriptor limit leaves room for after raising the soft limit to the hard one.
    size_t connectionLimit() const;
    /// Binds and listens; throws std::runtime_error with the cause on failure. Returns the port.
    uint16_t Listen();
    /// Serves until Stop() or, when `handleSignals`, SIGINT/SIGTERM; then refuses every client with
    /// "ServerShutdown", waits briefly for the close frames and returns.
    void Run(bool handleSignals);
    /// Asks Run() to shut down; safe from any thread.
    void Stop();
    /// The room logic (for tests in the same process).
    RoomServer& logic();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rooms
