#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "protocol/Value.h"

namespace rooms {

/// Id of one client connection, unique for the server's life.
using SessionId = uint64_t;

/// One seat of a room: a player who is in it, or was and may come back (inactive).
struct Seat {
    int actor = 0;
    std::string nickname;
    protocol::Table properties;
    /// The connection sitting here; 0 while inactive.
    SessionId session = 0;
    /// Server time (s) when an inactive seat is given up.
    double expiresAt = 0;
    /// The current resume token; only this one restores the seat.
    std::string token;
    bool active() const { return session != 0; }
};

/// The latest value of one streamed object and what it costs in a `joined`.
struct StreamedValue {
    protocol::Value value;
    size_t bytes = 0;
};

/// A room: its seats, options, host, last synchronised scene and streamed object values.
struct Room {
    std::string name;
    int maxPlayers = 2;
    bool visible = true;
    /// Creation order; random matchmaking fills the oldest room first.
    uint64_t sequence = 0;
    /// The connection that created the room (it counts against that connection's share).
    SessionId creator = 0;
    /// A match in progress: hidden after being offered, or hidden when its host loaded a scene.
    /// Nobody enters by name any more; only the members' own resume tokens.
    bool sealed = false;
    /// Actor number of the room host; 0 while nobody is active.
    int host = 0;
    std::string scene;
    int nextActor = 1;
    std::vector<Seat> seats;
    std::map<int32_t, StreamedValue> streams;
    /// What `streams` costs in a `joined` (values encoded, plus each entry's framing).
    size_t streamBytes = 0;

    int ActiveCount() const {
        int n = 0;
        for (const Seat& s : seats) n += s.active() ? 1 : 0;
        return n;
    }
    Seat* FindSeat(int actor) {
        for (Seat& s : seats) {
            if (s.actor == actor) return &s;
        }
        return nullptr;
    }
    /// Enterable by its name (the invite flow): not a match in progress, and a free seat.
    bool JoinableByName() const { return !sealed && static_cast<int>(seats.size()) < maxPlayers; }
    /// Offered to random matchmaking: visible, someone to play with, and a free seat.
    bool Offerable() const {
        return visible && ActiveCount() > 0 && static_cast<int>(seats.size()) < maxPlayers;
    }
};

}  // namespace rooms
