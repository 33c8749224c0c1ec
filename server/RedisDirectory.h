#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/RoomDirectory.h"

struct redisContext;
struct redisReply;

namespace rooms {

/// Where a node of a region finds the shared store and how it tells the others it is alive.
struct RegionNodeSettings {
    /// Redis as "host:port".
    std::string redisAddress;
    /// Keys are prefixed with the region's code, so several regions may share one Redis.
    std::string region;
    /// Unique within the region.
    std::string nodeId;
    /// "host:port" that clients of other nodes are sent to.
    std::string advertisedAddress;
    /// The node's lease in the store; renewed three times within it.
    int leaseMs = 3000;
    /// One Redis call may take this long before the store counts as unreachable.
    int redisTimeoutMs = 250;
};

/// The room directory of a node in a region, kept in Redis through hiredis. Placements wait for
/// their answer (with a short timeout); room writes, removals and lease renewals are sent without
/// waiting and their answers read as they arrive, so steady play never waits on the store. The
/// node keeps a copy of what it published, so when the store comes back (or had dropped this
/// node's lease) everything is written again.
class RedisDirectory final : public RoomDirectory {
public:
    explicit RedisDirectory(RegionNodeSettings settings);
    ~RedisDirectory() override;
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    void Publish(const DirectoryEntry& entry) override;
    void Remove(const std::string& name) override;
    void Tick(double now) override;
    std::optional<uint64_t> RegionRooms() const override;
    bool Reachable() const override { return context_ != nullptr; }
    bool Shared() const override { return true; }
    Placement PlaceRandom(int maxPlayers, const std::string& newRoom, const std::string& reservation,
                          int reservationMs) override;
    Placement PlaceByName(const std::string& name) override;

    /// Rooms of other nodes dropped because their lease lapsed, seen by this node's sweeps.
    uint64_t roomsSwept() const { return roomsSwept_; }

private:
    /// A command sent without waiting; its answer is read in order by Collect.
    struct Sent {
        enum class Kind { Write, Remove, Renew };
        Kind kind;
        std::string room;
        std::chrono::steady_clock::time_point at;
    };

    /// Runs one command and waits for its answer; null (and the store counted unreachable) on any
    /// failure.
    redisReply* Call(const std::vector<std::string>& args);
    /// Sends one command without waiting for its answer.
    void Send(const std::vector<std::string>& args, Sent::Kind kind, const std::string& room);
    /// Reads the answers of sent commands: those that arrived, or (`wait`) all of them.
    void Collect(bool wait);
    void Handle(const Sent& sent, redisReply* reply);
    std::vector<std::string> WriteCommand(const DirectoryEntry& entry) const;
    std::vector<std::string> RenewCommand() const;
    /// Takes in a renewal's answer; true when this node's lease had lapsed.
    bool ReadRenewal(redisReply* reply);
    bool Connect();
    void Disconnect(const std::string& cause);
    bool WriteEntry(const DirectoryEntry& entry);
    void RepublishAll();
    /// Runs a placement script, reconnecting once if the connection broke since the last call.
    Placement Place(const std::vector<std::string>& command);
    /// Connects again, renews the lease and writes every room of this node again.
    bool Recover();
    /// Reads a placement script's reply {room, node, address}.
    Placement ReadPlacement(redisReply* reply) const;
    /// Renews the lease and sweeps dead nodes; false when the store did not answer.
    bool Renew();

    RegionNodeSettings settings_;
    std::string prefix_;
    redisContext* context_ = nullptr;
    std::map<std::string, DirectoryEntry> published_;
    double nextRenewal_ = 0;
    double nextConnectAttempt_ = 0;
    bool everConnected_ = false;
    std::optional<uint64_t> regionRooms_;
    uint64_t roomsSwept_ = 0;
    std::deque<Sent> sent_;
    /// A renewal answered that this node's lease was new: its rooms are written again.
    bool republishDue_ = false;
};

}  // namespace rooms
