#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace rooms {

/// What the region knows of one room: enough to match players to it and to find its node.
struct DirectoryEntry {
    std::string name;
    bool visible = true;
    /// Members present, and seats taken (present plus kept for a rejoin).
    int players = 0;
    int seats = 0;
    int maxPlayers = 2;
    /// Not sealed: a match has not begun, so it may be entered by name.
    bool open = true;
    /// The reservation a seat taken just now was made under (empty: none).
    std::string redeemed;
};

/// Where the region puts a player who asked for a room.
struct Placement {
    enum class Where { Here, Elsewhere, Unavailable };
    Where where = Where::Here;
    /// The room (for random matchmaking, possibly one to create under this name).
    std::string room;
    /// The node holding it, and the address its clients connect to (Elsewhere only).
    std::string node;
    std::string address;
    /// The id of the seat reserved for the player in the directory (random matchmaking).
    std::string reservation;
};

/// The region's shared room directory as one node sees it. A single node has none (every call does
/// nothing); a node of a region keeps its rooms and its own liveness in a shared store.
class RoomDirectory {
public:
    virtual ~RoomDirectory() = default;
    /// The room was created or changed (seats, visibility, sealing).
    virtual void Publish(const DirectoryEntry& entry) = 0;
    /// The room is gone.
    virtual void Remove(const std::string& name) = 0;
    /// Called often from the server's loop: renews this node's lease when it is due, drops the
    /// rooms of nodes whose lease lapsed, reconnects to the store after an outage.
    virtual void Tick(double now) = 0;
    /// Rooms in the whole region's directory at the last renewal; none without a shared store or
    /// while it is unreachable.
    virtual std::optional<uint64_t> RegionRooms() const = 0;
    /// Whether the shared store answered at the last attempt (always true for a single node).
    virtual bool Reachable() const = 0;
    /// True for a node of a region: rooms may live on other nodes.
    virtual bool Shared() const = 0;
    /// Random matchmaking across the region, atomically: the oldest offered room with a free seat
    /// (a seat is reserved under `reservation` for `reservationMs`), else a new room named
    /// `newRoom` on the least-loaded node.
    virtual Placement PlaceRandom(int maxPlayers, const std::string& newRoom, const std::string& reservation,
                                  int reservationMs) = 0;
    /// The node holding the room `name`; when no live node does, the name is claimed for this one.
    virtual Placement PlaceByName(const std::string& name) = 0;
};

/// The directory of a server that runs alone: nothing to share.
class SingleNodeDirectory final : public RoomDirectory {
public:
    void Publish(const DirectoryEntry&) override {}
    void Remove(const std::string&) override {}
    void Tick(double) override {}
    std::optional<uint64_t> RegionRooms() const override { return std::nullopt; }
    bool Reachable() const override { return true; }
    bool Shared() const override { return false; }
    Placement PlaceRandom(int, const std::string&, const std::string&, int) override { return {}; }
    Placement PlaceByName(const std::string& name) override { return {Placement::Where::Here, name, "", "", ""}; }
};

}  // namespace rooms
