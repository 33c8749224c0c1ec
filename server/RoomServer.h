#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "protocol/Messages.h"
#include "server/Room.h"
#include "server/RegionTicket.h"
#include "server/RoomDirectory.h"
#include "server/ServerConfig.h"

namespace rooms {

/// Where the room logic's output goes: the transport owns the connections.
class Outbox {
public:
    virtual ~Outbox() = default;
    /// Queues one text message for a connection (the same text may go to many).
    virtual void Send(SessionId session, const std::shared_ptr<const std::string>& text) = 0;
    /// Closes a connection after what is already queued; `reason` goes into the close frame.
    virtual void Close(SessionId session, std::string_view reason) = 0;
};

/// Counters for /metrics.
struct ServerMetrics {
    uint64_t connectionsTotal = 0;
    uint64_t messagesIn = 0;
    uint64_t messagesOut = 0;
    uint64_t bytesIn = 0;
    uint64_t bytesOut = 0;
    uint64_t failedRequests = 0;
    /// Connections refused or cut off, by refusal code.
    std::map<std::string, uint64_t> refusals;
};

/// The room service's logic, free of any transport: sessions, hello, matchmaking, rooms, seats,
/// host, properties, remote calls, streamed values, synchronised loads, rejoin. Single-threaded:
/// the transport calls it from one thread.
class RoomServer {
public:
    /// `now` returns the server clock in seconds (monotonic).
    RoomServer(ServerConfig config, Outbox& outbox, std::function<double()> now);

    /// A connection finished its WebSocket handshake.
    void OnOpen(SessionId session);
    /// One text message arrived from a connection.
    void OnMessage(SessionId session, std::string_view text);
    /// A connection is gone (closed by either side, timed out or cut off).
    void OnClosed(SessionId session);
    /// Counts a refusal the transport made itself (too large a message, a full send queue).
    void CountRefusal(const std::string& code);
    /// Refuses a connection for what the transport saw (a flood of control frames).
    void CutOff(SessionId session, const std::string& code, const std::string& message);
    /// Expires seats past their time to live and connections that never said hello. Call often.
    void Tick();
    /// Refuses every connection with "ServerShutdown".
    void Shutdown();

    /// Makes this server the node `nodeId` of a region: its rooms go into `directory` from now on,
    /// and players are moved between nodes with tickets signed by `tickets`.
    void JoinRegion(std::unique_ptr<RoomDirectory> directory, RegionTicket tickets, std::string nodeId);
    const RoomDirectory& directory() const { return *directory_; }

    const ServerMetrics& metrics() const { return metrics_; }
    size_t connectionCount() const { return sessions_.size(); }
    size_t roomCount() const { return rooms_.size(); }
    double Now() const { return now_(); }
    const ServerConfig& config() const { return config_; }

private:
    struct Session {
        SessionId id = 0;
        bool welcomed = false;
        int protocolVersion = 0;
        bool closing = false;
        std::string nickname;
        Room* room = nullptr;
        int actor = 0;
        double tokens = 0;
        double lastRefill = 0;
        /// Rooms this connection may still create now, refilled over a minute.
        double createTokens = 0;
        double createRefill = 0;
        /// Rooms this connection created that still exist.
        int roomsHeld = 0;
    };

    void Handle(Session& s, const protocol::Hello& m);
    void Handle(Session& s, const protocol::Rejoin& m);
    void Handle(Session& s, const protocol::SetNickname& m);
    void Handle(Session& s, const protocol::JoinRandom& m);
    void Handle(Session& s, const protocol::CreateRoom& m);
    void Handle(Session& s, const protocol::JoinOrCreate& m);
    void Handle(Session& s, const protocol::LeaveRoom& m);
    void Handle(Session& s, const protocol::SetVisible& m);
    void Handle(Session& s, const protocol::SetProperties& m);
    void Handle(Session& s, const protocol::RpcRequest& m);
    void Handle(Session& s, const protocol::StreamRequest& m);
    void Handle(Session& s, const protocol::DestroyRequest& m);
    void Handle(Session& s, const protocol::LoadRequest& m);
    void Handle(Session& s, const protocol::Ping& m);
    void Handle(Session& s, const protocol::PresentTicket& m);

    /// A node of a region that may move this client elsewhere (it speaks the redirect).
    bool Redirectable(const Session& s) const;
    /// Random matchmaking across the region's nodes.
    void JoinRandomInRegion(Session& s, const protocol::JoinRandom& m);
    /// Sends the client to the node of `placement` with a ticket for `op`.
    void Redirect(Session& s, const char* op, const Placement& placement, int maxPlayers, bool visible);
    /// Seats the holder of a random-matchmaking ticket in its room here, creating it if needed.
    void SeatRandomHere(Session& s, const char* op, const std::string& room, int maxPlayers,
                        const std::string& reservation);
    /// Joining by name on this node (the room is here or is to be created here).
    void JoinOrCreateHere(Session& s, const protocol::JoinOrCreate& m);

    bool TakeToken(Session& s);
    void Refuse(Session& s, const std::string& code, const std::string& message);
    void Fail(Session& s, const char* op, protocol::FailCode code, const std::string& message);
    void SendTo(SessionId id, const protocol::ServerMessage& m);
    void SendShared(SessionId id, const std::shared_ptr<const std::string>& text);
    /// Sends to every active seat of `room`, except `except` (an actor, or 0 for none).
    void Broadcast(Room& room, const protocol::ServerMessage& m, int except = 0);

    Room* NewRoom(Session& s, const char* op, std::string name, int maxPlayers, bool visible);
    /// False (with a failed reply) when the connection has created its share of rooms.
    bool MayCreate(Session& s, const char* op);
    /// Under the room limit, removes the room with nobody present whose seats were left longest
    /// ago; false when every room has somebody in it.
    bool EvictAbandonedRoom();
    void SitDown(Session& s, Room& room, bool created, const std::string& reservation = "");
    void SendJoined(Session& s, Room& room, Seat& seat, bool created);
    /// The session leaves its room; `inactive` keeps the seat for a rejoin.
    void Vacate(Session& s, bool inactive);
    void RemoveSeat(Room& room, int actor);
    void ElectHost(Room& room);
    void MaybeDeleteRoom(Room& room);
    void UpdateOffer(Room& room, const std::string& redeemed = "");
    bool OwnsObject(const Session& s, const Room& room, int32_t object) const;
    static protocol::PlayerInfo Describe(const Seat& seat);

    ServerConfig config_;
    Outbox& outbox_;
    std::function<double()> now_;
    ServerMetrics metrics_;
    /// Destroyed after the rooms (declared before them), so a clean stop can still unpublish.
    std::unique_ptr<RoomDirectory> directory_;
    std::optional<RegionTicket> tickets_;
    std::string nodeId_;
    /// Tickets already used here, until they expire (wall-clock ms): each is good for one seat.
    std::unordered_map<std::string, int64_t> usedTickets_;
    std::unordered_map<SessionId, Session> sessions_;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
    /// Offerable rooms by creation order, oldest first.
    std::map<uint64_t, Room*> offers_;
    /// Resume token -> (room name, actor).
    std::unordered_map<std::string, std::pair<std::string, int>> tokens_;
    /// Rooms that hold at least one inactive seat.
    std::set<Room*> withInactive_;
    /// Connections waiting for their hello, in opening order.
    std::deque<std::pair<double, SessionId>> helloDeadlines_;
    uint64_t nextSequence_ = 1;
};

}  // namespace rooms
