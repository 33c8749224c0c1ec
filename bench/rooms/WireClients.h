#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace roomsload {

/// Lean WebSocket clients of the room server for the load generator: raw non-blocking sockets on
/// one epoll, frames written and read by hand, and remote calls recognised without a full decode.
/// A client with nothing to read costs nothing, and one that has costs little more than the
/// kernel's share, so the generator stays far below the nodes it loads. Everything else the
/// server says (welcome, redirect, joined, failures) goes through the protocol's own decoder.
/// Not thread-safe: one set per thread.
class WireClients {
public:
    /// Clients [first, first + count); client i starts at node i % ports.size() on 127.0.0.1.
    /// `tick` is the traffic loop's period (see Traffic).
    WireClients(std::vector<int> ports, int first, int count, std::chrono::microseconds tick);
    ~WireClients();
    WireClients(const WireClients&) = delete;
    WireClients& operator=(const WireClients&) = delete;

    /// Connects, upgrades and says hello, 200 clients in flight at once (the listen backlog);
    /// false unless every client was welcomed within `seconds`.
    bool ConnectAll(double seconds);
    /// Stays connected for `seconds`, answering the server's heartbeats only.
    void Idle(double seconds);
    /// Random matchmaking for rooms of two, following redirects with their tickets; false unless
    /// every client sits in a full room within `seconds`.
    bool JoinAll(double seconds);
    /// Each client sends `rate` remote calls per second to its room (itself included), evenly
    /// spaced from a random phase, for `seconds`.
    void Traffic(double rate, double seconds);
    /// Reads what is still in flight until `done()` or `seconds` pass.
    template <typename Done>
    void Drain(Done done, double seconds) {
        const double end = Now() + seconds;
        while (Now() < end && !done()) Wait(1);
    }

    /// Round trips of this set's own calls, ms.
    const std::vector<float>& roundTrips() const { return rtts_; }
    /// How late each traffic tick started after its due time, ms.
    const std::vector<float>& lateTicks() const { return lateTicks_; }
    /// Join latencies of the clients that reached a room, ms.
    std::vector<float> JoinLatencies() const;
    uint64_t sent() const { return sent_; }
    uint64_t received() const { return received_; }
    /// Clients that failed (refused, closed, a failed join).
    uint64_t failures() const { return failed_; }
    /// The first failure's cause, empty when none.
    const std::string& error() const { return error_; }

private:
    enum class Phase : uint8_t { Connecting, Upgrading, Welcoming, Ready, Joining, InRoom, Failed };
    struct Client {
        int fd = -1;
        uint32_t generation = 0;
        int port = 0;
        Phase phase = Phase::Connecting;
        std::string in;
        std::string out;
        bool wantsWrite = false;
        std::string ticket;
        int actor = 0;
        int players = 0;
        double joinRequested = 0;
        double joinLatency = -1;
    };

    static double Now();
    void Open(size_t i, int port);
    void CloseSocket(Client& c);
    void Fail(Client& c, const std::string& why);
    /// One epoll wait of at most `timeoutMs`, handling every ready socket; returns their count.
    int Wait(int timeoutMs);
    void OnWritable(size_t i);
    void OnReadable(size_t i);
    bool ParseUpgrade(Client& c);
    /// Handles the complete frames in `c.in`; false when the client failed.
    bool ParseFrames(size_t i);
    void OnMessage(size_t i, std::string_view text);
    void OnRemoteCall(Client& c, std::string_view text);
    void SendText(Client& c, std::string_view text);
    void SendFrame(Client& c, uint8_t opcode, std::string_view payload);
    void Write(Client& c, std::string_view bytes);
    void WatchWrites(Client& c, bool on);
    template <typename Pred>
    bool WaitUntil(Pred done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) return false;
            Wait(1);
        }
        return true;
    }

    int epoll_ = -1;
    std::chrono::microseconds tick_;
    std::vector<int> ports_;
    int first_ = 0;
    std::vector<Client> clients_;
    std::vector<float> rtts_;
    std::vector<float> lateTicks_;
    std::vector<char> buffer_;
    uint64_t sent_ = 0;
    uint64_t received_ = 0;
    std::string error_;
    /// Clients past the upgrade and hello that the server welcomed, and those in a full room.
    size_t welcomed_ = 0;
    size_t seated_ = 0;
    size_t failed_ = 0;
};

}  // namespace roomsload
