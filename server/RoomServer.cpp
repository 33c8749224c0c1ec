/*
 * Turns decoded client messages into changes to sessions, seats and rooms, and sends the results
 * through the outbox. OnMessage filters the input and dispatches to a Handle overload; the joining
 * handlers end in SitDown, and leaving, refusal and disconnection end in Vacate. Rooms live in
 * rooms_, while offers_, withInactive_ and each session's room hold raw pointers into it, so a
 * room is deleted only through MaybeDeleteRoom, which clears the two indexes first. UpdateOffer
 * must follow a change to seats, visibility or sealing, because it keeps local matchmaking and the
 * directory in step. Requests that fail leave the connection open, whereas Refuse ends it. In a
 * region, the directory picks the node and a signed ticket carries the player there.
 */
#include "server/RoomServer.h"

#include <algorithm>
#include <chrono>

#include "protocol/Codec.h"
#include "protocol/Limits.h"
#include "server/JsonLog.h"
#include "server/SecureRandom.h"

namespace rooms {

using protocol::FailCode;

namespace {

/// Hello timeouts refused in one tick at most: a wave of silent connections must not stall the loop.
constexpr size_t kHelloRefusalsPerTick = 256;
/// Bytes of kernel randomness in a room name the server picks (the name is the secret of a
/// private room: 96 bits).
constexpr size_t kRoomNameRandomBytes = 12;

}  // namespace

// The server starts with a single-node directory, so directory_ can be called before JoinRegion,
// or without it. tickets_ stays empty until then, which is how the code tells a lone server from a
// node of a region.
RoomServer::RoomServer(ServerConfig config, Outbox& outbox, std::function<double()> now)
    : config_(std::move(config)),
      outbox_(outbox),
      now_(std::move(now)),
      directory_(std::make_unique<SingleNodeDirectory>()) {}

// Rooms that exist already are published again at the end, because the new directory has not heard
// of them. The directory must be replaced before that loop, as UpdateOffer publishes to whatever
// directory_ holds.
void RoomServer::JoinRegion(std::unique_ptr<RoomDirectory> directory, RegionTicket tickets, std::string nodeId) {
    directory_ = std::move(directory);
    tickets_.emplace(std::move(tickets));
    nodeId_ = std::move(nodeId);
    for (auto& [name, room] : rooms_) UpdateOffer(*room);
}

void RoomServer::OnOpen(SessionId id) {
    metrics_.connectionsTotal += 1;
    Session& s = sessions_[id];
    s.id = id;
    s.tokens = config_.rateBurst;
    s.lastRefill = Now();
    s.createTokens = config_.roomsPerMinute;
    s.createRefill = Now();
    // The timeout is the same for every connection, so appending keeps the queue sorted by
    // deadline and Tick need only look at the front. Entries are not removed when a hello arrives
    // or a connection closes; Tick discards them when they come due.
    helloDeadlines_.emplace_back(Now() + config_.helloTimeoutMs / 1000.0, id);
    // The new session is counted already, so with a limit of 100 the 101st is refused. It is
    // stored first because Refuse needs a Session, and it stays in sessions_ until OnClosed. A
    // limit of 0 turns the check off.
    if (config_.maxConnections > 0 && sessions_.size() > config_.maxConnections) {
        Refuse(s, protocol::refusal::kServerFull, "the server has reached its connection limit");
    }
}

void RoomServer::OnMessage(SessionId id, std::string_view text) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    Session& s = it->second;
    // A refused session stays in the map until OnClosed, and messages may still arrive from it.
    // Dropping them here keeps it from acting or being refused twice.
    if (s.closing) return;
    metrics_.messagesIn += 1;
    metrics_.bytesIn += text.size();
    // The cheap checks run before decoding, so a flood or an oversized message costs no parsing. A
    // message pays its token even if it is then rejected for its size or content.
    if (!TakeToken(s)) {
        Refuse(s, protocol::refusal::kRateLimited,
               "more than " + std::to_string(static_cast<int>(config_.rateLimit)) + " messages per second");
        return;
    }
    if (text.size() > config_.maxMessageBytes) {
        Refuse(s, protocol::refusal::kMessageTooLarge,
               "message of " + std::to_string(text.size()) + " bytes; the limit is " +
                   std::to_string(config_.maxMessageBytes));
        return;
    }
    protocol::Decoded<protocol::ClientMessage> d = protocol::DecodeClientMessage(text);
    // The same decoding error has two outcomes: before the hello it ends the connection,
    // afterwards it only earns a failed reply and the player keeps the seat.
    if (!d.ok()) {
        if (!s.welcomed) {
            Refuse(s, protocol::refusal::kBadHello, "expected a hello: " + d.error);
        } else {
            Fail(s, "message", FailCode::BadMessage, d.error);
        }
        return;
    }
    if (!s.welcomed && !std::holds_alternative<protocol::Hello>(*d.message)) {
        Refuse(s, protocol::refusal::kBadHello, std::string("expected a hello, got '") + TypeOf(*d.message) + "'");
        return;
    }
    // The overload is chosen by the type held in the variant, so each client message type needs
    // its own Handle. Apart from Hello, handlers can rely on the session being welcomed.
    std::visit([&](const auto& m) { Handle(s, m); }, *d.message);
}

void RoomServer::OnClosed(SessionId id) {
    auto it = sessions_.find(id);
    if (it == sessions_.end()) return;
    // Vacate must run while the session is still in the map: if the room is deleted as a result,
    // MaybeDeleteRoom looks up its creator there. A session that was refused earlier has no room
    // left, so its seat is not vacated twice.
    if (it->second.room) Vacate(it->second, true);
    JsonLog::Write(LogSeverity::Debug, "connection_closed", {{"session", id}});
    sessions_.erase(it);
}

void RoomServer::CountRefusal(const std::string& code) { metrics_.refusals[code] += 1; }

// Goes through Refuse, so the player's seat is vacated and the refusal is counted. CountRefusal,
// by contrast, only raises the counter and leaves the session as it is.
void RoomServer::CutOff(SessionId id, const std::string& code, const std::string& message) {
    auto it = sessions_.find(id);
    if (it != sessions_.end() && !it->second.closing) Refuse(it->second, code, message);
}

void RoomServer::Tick() {
    const double now = Now();
    directory_->Tick(now);
    // Only real refusals count towards the cap. Entries of sessions that are gone, welcomed or
    // closing are popped without using it up; whatever is due beyond the cap waits for the next
    // tick.
    for (size_t refused = 0;
         refused < kHelloRefusalsPerTick && !helloDeadlines_.empty() && helloDeadlines_.front().first <= now;) {
        const SessionId id = helloDeadlines_.front().second;
        helloDeadlines_.pop_front();
        auto it = sessions_.find(id);
        if (it != sessions_.end() && !it->second.welcomed && !it->second.closing) {
            Refuse(it->second, protocol::refusal::kHelloTimeout, "no hello in time");
            ++refused;
        }
    }
    // Works on a copy because the loop body erases from withInactive_, directly and through
    // MaybeDeleteRoom. A pass deletes at most the room it is looking at, so the later pointers in
    // the copy stay valid.
    std::vector<Room*> rooms(withInactive_.begin(), withInactive_.end());
    for (Room* room : rooms) {
        // Actor numbers are collected first and removed afterwards, since RemoveSeat erases from
        // the very container this loop walks.
        std::vector<int> expired;
        bool anyInactive = false;
        for (const Seat& seat : room->seats) {
            if (seat.active()) continue;
            if (seat.expiresAt <= now) {
                expired.push_back(seat.actor);
            } else {
                anyInactive = true;
            }
        }
        // This also drops rooms whose absent players have all come back: Rejoin does not touch
        // withInactive_, so a room may stay listed there until the next tick.
        if (!anyInactive) withInactive_.erase(room);
        for (int actor : expired) {
            JsonLog::Write(LogSeverity::Debug, "seat_expired", {{"room", room->name}, {"actor", actor}});
            RemoveSeat(*room, actor);
        }
        MaybeDeleteRoom(*room);
    }
}

void RoomServer::Shutdown() {
    std::vector<SessionId> ids;
    for (auto& [id, s] : sessions_) ids.push_back(id);
    // Ids are copied and looked up again one by one, so the loop does not depend on sessions_
    // staying unchanged while Refuse calls out to the transport.
    for (SessionId id : ids) {
        auto it = sessions_.find(id);
        if (it != sessions_.end() && !it->second.closing) {
            Refuse(it->second, protocol::refusal::kShutdown, "the server is shutting down");
        }
    }
}

// ---- plumbing ---------------------------------------------------------------------------------

bool RoomServer::TakeToken(Session& s) {
    // Token bucket: time since the last message is turned into tokens, capped at the burst, and
    // one is spent. With a limit of 10 per second and a burst of 20, a session with 3 tokens that
    // waits half a second has 3 + 5 = 8, and 7 after this message.
    const double now = Now();
    s.tokens = std::min(config_.rateBurst, s.tokens + (now - s.lastRefill) * config_.rateLimit);
    s.lastRefill = now;
    if (s.tokens < 1.0) return false;
    s.tokens -= 1.0;
    return true;
}

// The order matters: the refusal is queued before Close, which lets queued text out first, and
// closing is set before Vacate. The seat is vacated as inactive, so the player can still rejoin
// within the time to live. The Session itself is not erased here, so the caller's reference stays
// usable.
void RoomServer::Refuse(Session& s, const std::string& code, const std::string& message) {
    metrics_.refusals[code] += 1;
    JsonLog::WriteLimited(LogSeverity::Info, "connection_refused",
                          {{"session", s.id}, {"code", code}, {"message", message}});
    SendTo(s.id, protocol::Refused{code, message});
    s.closing = true;
    // Leave the room now: a refused client must not keep its seat active until the socket closes.
    if (s.room) Vacate(s, true);
    outbox_.Close(s.id, code);
}

void RoomServer::Fail(Session& s, const char* op, FailCode code, const std::string& message) {
    metrics_.failedRequests += 1;
    JsonLog::Write(LogSeverity::Debug, "request_failed",
                   {{"session", s.id}, {"op", op}, {"code", static_cast<int>(code)}, {"message", message}});
    SendTo(s.id, protocol::Failed{op, static_cast<int>(code), message});
}

void RoomServer::SendTo(SessionId id, const protocol::ServerMessage& m) {
    SendShared(id, std::make_shared<const std::string>(protocol::Encode(m)));
}

void RoomServer::SendShared(SessionId id, const std::shared_ptr<const std::string>& text) {
    metrics_.messagesOut += 1;
    metrics_.bytesOut += text->size();
    outbox_.Send(id, text);
}

void RoomServer::Broadcast(Room& room, const protocol::ServerMessage& m, int except) {
    // Encoded once and shared, so a full room costs one encoding however many members receive it.
    auto text = std::make_shared<const std::string>(protocol::Encode(m));
    for (const Seat& seat : room.seats) {
        if (seat.active() && seat.actor != except) SendShared(seat.session, text);
    }
}

protocol::PlayerInfo RoomServer::Describe(const Seat& seat) {
    return protocol::PlayerInfo{seat.actor, seat.nickname, seat.properties, !seat.active()};
}

// Safe to repeat: the offer is keyed by the room's creation number, so a second call overwrites
// the same entry. The directory is told even when the room is not offerable. It gets both the
// active count and the seat count; the second includes absent players whose seats are kept. A
// non-empty redeemed is the reservation this seating used up.
void RoomServer::UpdateOffer(Room& room, const std::string& redeemed) {
    if (room.Offerable()) {
        offers_[room.sequence] = &room;
    } else {
        offers_.erase(room.sequence);
    }
    directory_->Publish(DirectoryEntry{room.name, room.visible, room.ActiveCount(),
                                       static_cast<int>(room.seats.size()), room.maxPlayers, !room.sealed,
                                       redeemed});
}

// Keeps a host who is present; otherwise the active seat with the lowest actor number takes over.
// With seat 2 inactive and seats 5 and 3 active, 3 becomes host. If nobody is active the host
// becomes 0 without a broadcast, and the next player to sit down or rejoin takes the role.
void RoomServer::ElectHost(Room& room) {
    if (Seat* h = room.FindSeat(room.host); h && h->active()) return;
    int next = 0;
    for (const Seat& seat : room.seats) {
        if (seat.active() && (next == 0 || seat.actor < next)) next = seat.actor;
    }
    if (next == room.host) return;
    room.host = next;
    if (next != 0) Broadcast(room, protocol::HostChanged{next});
}

// The resume token goes with the seat, so it cannot lead back to a removed one. An emptied room is
// not deleted here: callers must follow up with MaybeDeleteRoom, which also withdraws any offer
// made by the UpdateOffer below.
void RoomServer::RemoveSeat(Room& room, int actor) {
    auto it = std::find_if(room.seats.begin(), room.seats.end(), [&](const Seat& s) { return s.actor == actor; });
    if (it == room.seats.end()) return;
    if (!it->token.empty()) tokens_.erase(it->token);
    room.seats.erase(it);
    UpdateOffer(room);
}

// Does nothing while a seat remains, even an inactive one. Otherwise the Room is destroyed and the
// reference is dead on return, so callers must not touch it afterwards. The creator gets its room
// allowance back if it is still connected.
void RoomServer::MaybeDeleteRoom(Room& room) {
    if (!room.seats.empty()) return;
    JsonLog::Write(LogSeverity::Debug, "room_closed", {{"room", room.name}});
    if (auto creator = sessions_.find(room.creator); creator != sessions_.end()) creator->second.roomsHeld -= 1;
    offers_.erase(room.sequence);
    withInactive_.erase(&room);
    directory_->Remove(room.name);
    rooms_.erase(room.name);
}

// Object numbers are split into blocks, one per actor, and the lowest block belongs to whoever is
// host now. If a block held 1000 numbers, object 7 would be the host's and object 2005 would
// belong to actor 2, since 2005 / 1000 = 2.
bool RoomServer::OwnsObject(const Session& s, const Room& room, int32_t object) const {
    if (object < protocol::kObjectsPerActor) return room.host == s.actor;
    return object / protocol::kObjectsPerActor == s.actor;
}

// Refills the creation allowance and checks it, but does not spend it; NewRoom does that once the
// room is certain. At 6 rooms per minute, one token returns every 10 seconds. The separate
// roomsHeld limit counts rooms that still exist, however slowly they were made.
bool RoomServer::MayCreate(Session& s, const char* op) {
    const double now = Now();
    const double perMinute = config_.roomsPerMinute;
    s.createTokens = std::min(perMinute, s.createTokens + (now - s.createRefill) * perMinute / 60.0);
    s.createRefill = now;
    if (s.roomsHeld >= config_.roomsHeld) {
        Fail(s, op, FailCode::TooManyRooms,
             "rooms this connection created still exist: " + std::to_string(s.roomsHeld));
        return false;
    }
    if (s.createTokens < 1.0) {
        Fail(s, op, FailCode::TooManyRooms,
             "more than " + std::to_string(config_.roomsPerMinute) + " rooms created in a minute");
        return false;
    }
    return true;
}

bool RoomServer::EvictAbandonedRoom() {
    Room* oldest = nullptr;
    double oldestLeft = 0;
    for (Room* room : withInactive_) {
        if (room->ActiveCount() > 0) continue;
        double lastLeft = 0;
        // All seats get the same time to live, so comparing expiry times is the same as comparing
        // leaving times. A room counts from its last leaver: with seats expiring at 120 and 200 in
        // one room and 150 and 160 in another, the second is evicted, since 160 is less than 200.
        for (const Seat& seat : room->seats) lastLeft = std::max(lastLeft, seat.expiresAt);
        if (!oldest || lastLeft < oldestLeft) {
            oldest = room;
            oldestLeft = lastLeft;
        }
    }
    if (!oldest) return false;
    JsonLog::WriteLimited(LogSeverity::Info, "room_evicted",
                          {{"room", oldest->name}, {"reason", "room limit reached, nobody present"}});
    while (!oldest->seats.empty()) RemoveSeat(*oldest, oldest->seats.back().actor);
    MaybeDeleteRoom(*oldest);
    return true;
}

// Returns null after replying with the failure itself, so callers just stop. A returned room has
// no seats and is neither offered nor published; the caller must seat the creator at once, as
// deletion is only triggered by seats going away.
Room* RoomServer::NewRoom(Session& s, const char* op, std::string name, int maxPlayers, bool visible) {
    if (!MayCreate(s, op)) return nullptr;
    if (rooms_.size() >= config_.maxRooms && !EvictAbandonedRoom()) {
        JsonLog::WriteLimited(LogSeverity::Info, "room_limit_reached", {{"session", s.id}, {"rooms", rooms_.size()}});
        Fail(s, op, FailCode::TooManyRooms, "the server has reached its room limit");
        return nullptr;
    }
    if (name.empty()) {
        // A private room's name is its only secret: the kernel's randomness, never a seeded PRNG.
        do {
            name = "r" + SecureRandomHex(kRoomNameRandomBytes);
        } while (rooms_.count(name));
    }
    // Charged only after every check has passed, so a failed attempt costs nothing.
    s.createTokens -= 1.0;
    s.roomsHeld += 1;
    auto room = std::make_unique<Room>();
    room->name = name;
    room->maxPlayers = maxPlayers;
    room->visible = visible;
    room->creator = s.id;
    room->sequence = nextSequence_++;
    Room* raw = room.get();
    rooms_.emplace(name, std::move(room));
    JsonLog::Write(LogSeverity::Debug, "room_created", {{"room", name}, {"max", maxPlayers}, {"visible", visible}});
    return raw;
}

void RoomServer::SendJoined(Session& s, Room& room, Seat& seat, bool created) {
    // Each Joined carries a new resume token and cancels the one before it, so a token works for
    // one rejoin only. The new one must be stored in the room's own seat, not in a copy, or
    // RemoveSeat could not find it to erase.
    if (!seat.token.empty()) tokens_.erase(seat.token);
    seat.token = SecureRandomHex(protocol::kResumeTokenHexDigits / 2);
    tokens_[seat.token] = {room.name, seat.actor};
    protocol::Joined j;
    j.room = room.name;
    j.maxPlayers = room.maxPlayers;
    j.visible = room.visible;
    j.created = created;
    j.host = room.host;
    j.scene = room.scene;
    j.you = seat.actor;
    j.token = seat.token;
    for (const Seat& other : room.seats) j.players.push_back(Describe(other));
    for (const auto& [obj, v] : room.streams) j.streams.emplace_back(obj, v.value);
    auto text = std::make_shared<const std::string>(protocol::Encode(protocol::ServerMessage{std::move(j)}));
    if (text->size() > protocol::kMaxServerMessageBytes) {
        // The room limits make this impossible; if it happens the joiner could not read it.
        JsonLog::Write(LogSeverity::Error, "joined_too_large", {{"room", room.name}, {"bytes", text->size()}});
    }
    SendShared(s.id, text);
}

// Does not check capacity, sealing or whether the session already sits somewhere; callers must
// have done so. The actor number comes from a counter, so a number freed by a leaver is not handed
// out again.
void RoomServer::SitDown(Session& s, Room& room, bool created, const std::string& reservation) {
    Seat seat;
    seat.actor = room.nextActor++;
    seat.nickname = s.nickname;
    seat.session = s.id;
    room.seats.push_back(seat);
    s.room = &room;
    s.actor = seat.actor;
    // The host is set before the joiner's snapshot is built, so the first player in a room sees
    // itself as host in its Joined. Others hear of the newcomer only after that, and the newcomer
    // is left out of the broadcast.
    if (room.host == 0) room.host = seat.actor;
    UpdateOffer(room, reservation);
    Seat& placed = room.seats.back();
    SendJoined(s, room, placed, created);
    Broadcast(room, protocol::PlayerEntered{Describe(placed)}, placed.actor);
}

// Requires a session that is in a room. The session is detached first, then the seat is either
// kept with an expiry or removed. With a time to live of 60000 ms, a player leaving at second 100
// can rejoin until second 160.
void RoomServer::Vacate(Session& s, bool inactive) {
    Room& room = *s.room;
    const int actor = s.actor;
    s.room = nullptr;
    s.actor = 0;
    Seat* seat = room.FindSeat(actor);
    if (!seat) return;
    if (inactive && config_.playerTtlMs > 0) {
        seat->session = 0;
        seat->expiresAt = Now() + config_.playerTtlMs / 1000.0;
        withInactive_.insert(&room);
        UpdateOffer(room);
    } else {
        RemoveSeat(room, actor);
        // With no time to live the seat is gone even if the caller asked to keep it, and the other
        // players must be told so.
        inactive = false;
    }
    // Members learn of the departure before any change of host. Deletion comes last because both
    // calls before it still use the room.
    Broadcast(room, protocol::PlayerLeft{actor, inactive});
    ElectHost(room);
    MaybeDeleteRoom(room);
}

// ---- requests ---------------------------------------------------------------------------------

void RoomServer::Handle(Session& s, const protocol::Hello& m) {
    if (s.welcomed) {
        Fail(s, m.kType, FailCode::BadMessage, "hello was already accepted");
        return;
    }
    if (m.protocolVersion < protocol::kOldestProtocolVersion || m.protocolVersion > protocol::kProtocolVersion) {
        Refuse(s, protocol::refusal::kProtocolVersion,
               "server speaks protocol " + std::to_string(protocol::kOldestProtocolVersion) + " to " +
                   std::to_string(protocol::kProtocolVersion) + ", client " +
                   std::to_string(m.protocolVersion));
        return;
    }
    if (m.appId != config_.appId) {
        Refuse(s, protocol::refusal::kAppId, "unknown application id '" + m.appId + "'");
        return;
    }
    if (m.gameVersion != config_.gameVersion) {
        Refuse(s, protocol::refusal::kGameVersion,
               "server runs game version " + config_.gameVersion + ", client has " + m.gameVersion);
        return;
    }
    // Set only after version, application and game version all match. The protocol version is kept
    // because Redirectable consults it later.
    s.welcomed = true;
    s.protocolVersion = m.protocolVersion;
    s.nickname = m.nickname;
    SendTo(s.id, protocol::Welcome{m.protocolVersion, config_.region, Now()});
}

void RoomServer::Handle(Session& s, const protocol::Rejoin& m) {
    if (s.room) {
        Fail(s, m.kType, FailCode::AlreadyInRoom, "already in a room");
        return;
    }
    auto it = tokens_.find(m.token);
    if (it == tokens_.end()) {
        Fail(s, m.kType, FailCode::InvalidToken, "unknown, replaced or expired resume token");
        return;
    }
    auto roomIt = rooms_.find(it->second.first);
    Seat* seat = roomIt == rooms_.end() ? nullptr : roomIt->second->FindSeat(it->second.second);
    // A seat past its expiry may still be there, since Tick removes it only on its next run; the
    // check makes the deadline exact.
    if (!seat || (!seat->active() && seat->expiresAt <= Now())) {
        Fail(s, m.kType, FailCode::InvalidToken, "the seat has expired");
        return;
    }
    Room& room = *roomIt->second;
    const bool wasActive = seat->active();
    if (wasActive) {
        // The old connection is dead but not yet noticed; the token proves this is the same player.
        auto old = sessions_.find(seat->session);
        if (old != sessions_.end()) {
            // Detaching the old session is essential: otherwise its later OnClosed would vacate
            // the seat the player has just taken back.
            old->second.room = nullptr;
            old->second.actor = 0;
            old->second.closing = true;
            outbox_.Close(old->first, "SeatTakenOver");
        }
    }
    seat->session = s.id;
    seat->nickname = s.nickname;
    s.room = &room;
    s.actor = seat->actor;
    if (room.host == 0) room.host = seat->actor;
    UpdateOffer(room);
    JsonLog::Write(LogSeverity::Debug, "rejoined", {{"room", room.name}, {"actor", seat->actor}});
    const int actor = seat->actor;
    SendJoined(s, room, *seat, false);
    // If the seat was still active, the others never saw the player leave, so no arrival is
    // announced.
    if (!wasActive) Broadcast(room, protocol::PlayerEntered{Describe(*room.FindSeat(actor))}, actor);
    ElectHost(room);
}

void RoomServer::Handle(Session& s, const protocol::SetNickname& m) {
    // The session keeps its own copy for rooms entered later; the seat's copy is what newcomers to
    // the present room are shown. Outside a room only the session changes.
    s.nickname = m.nickname;
    if (!s.room) return;
    if (Seat* seat = s.room->FindSeat(s.actor)) seat->nickname = m.nickname;
    Broadcast(*s.room, protocol::PlayerNick{s.actor, m.nickname});
}

void RoomServer::Handle(Session& s, const protocol::JoinRandom& m) {
    if (s.room) {
        Fail(s, m.kType, FailCode::AlreadyInRoom, "already in a room");
        return;
    }
    if (Redirectable(s)) {
        JoinRandomInRegion(s, m);
        return;
    }
    // One thread runs all requests, so taking the oldest offer and sitting down is atomic.
    if (!offers_.empty()) {
        SitDown(s, *offers_.begin()->second, false);
        return;
    }
    if (Room* room = NewRoom(s, m.kType, "", m.maxPlayers, true)) SitDown(s, *room, true);
}

void RoomServer::Handle(Session& s, const protocol::CreateRoom& m) {
    if (s.room) {
        Fail(s, m.kType, FailCode::AlreadyInRoom, "already in a room");
        return;
    }
    if (!m.name.empty() && rooms_.count(m.name)) {
        Fail(s, m.kType, FailCode::RoomExists, "a room named '" + m.name + "' exists");
        return;
    }
    // An unnamed room skips this step: its random name is picked in NewRoom and no reservation is
    // asked for.
    if (!m.name.empty() && Redirectable(s)) {
        // A name is unique in the whole region: the directory holds it for this node or says whose it is.
        const Placement p = directory_->PlaceByName(m.name);
        if (p.where == Placement::Where::Unavailable) {
            Fail(s, m.kType, FailCode::RegionUnavailable,
                 "the region's directory is unreachable: a room name cannot be reserved now");
            return;
        }
        if (p.where == Placement::Where::Elsewhere) {
            Fail(s, m.kType, FailCode::RoomExists, "a room named '" + m.name + "' exists on another node");
            return;
        }
    }
    if (Room* room = NewRoom(s, m.kType, m.name, m.maxPlayers, m.visible)) SitDown(s, *room, true);
}

void RoomServer::Handle(Session& s, const protocol::JoinOrCreate& m) {
    if (s.room) {
        Fail(s, m.kType, FailCode::AlreadyInRoom, "already in a room");
        return;
    }
    // A room that already exists here is joined without asking the directory, so this keeps
    // working while the directory is unreachable. Unlike CreateRoom, a name held by another node
    // leads to a redirect instead of a failure.
    if (Redirectable(s) && !rooms_.count(m.name)) {
        const Placement p = directory_->PlaceByName(m.name);
        if (p.where == Placement::Where::Unavailable) {
            Fail(s, m.kType, FailCode::RegionUnavailable,
                 "the region's directory is unreachable: rooms on other nodes cannot be found now");
            return;
        }
        if (p.where == Placement::Where::Elsewhere) {
            Redirect(s, m.kType, p, m.maxPlayers, m.visible);
            return;
        }
    }
    JoinOrCreateHere(s, m);
}

void RoomServer::JoinOrCreateHere(Session& s, const protocol::JoinOrCreate& m) {
    auto it = rooms_.find(m.name);
    if (it == rooms_.end()) {
        if (Room* room = NewRoom(s, m.kType, m.name, m.maxPlayers, m.visible)) SitDown(s, *room, true);
        return;
    }
    Room& room = *it->second;
    // Tested before the capacity check, so a sealed room answers RoomNotFound even when it is also
    // full.
    if (room.sealed) {
        Fail(s, m.kType, FailCode::RoomNotFound, "room '" + m.name + "' cannot be entered");
        return;
    }
    if (!room.JoinableByName()) {
        Fail(s, m.kType, FailCode::RoomFull, "room '" + m.name + "' is full");
        return;
    }
    SitDown(s, room, false);
}

void RoomServer::Handle(Session& s, const protocol::LeaveRoom& m) {
    if (!s.room) {
        Fail(s, m.kType, FailCode::NotInRoom, "not in a room");
        return;
    }
    Vacate(s, m.becomeInactive);
    SendTo(s.id, protocol::Left{});
}

void RoomServer::Handle(Session& s, const protocol::SetVisible& m) {
    if (!s.room) {
        Fail(s, m.kType, FailCode::NotInRoom, "not in a room");
        return;
    }
    if (s.room->host != s.actor) {
        Fail(s, m.kType, FailCode::NotHost, "only the room host may change the visibility");
        return;
    }
    s.room->visible = m.visible;
    // Hiding a room takes it out of matchmaking: its match has begun and strangers stay out.
    s.room->sealed = !m.visible;
    UpdateOffer(*s.room);
    Broadcast(*s.room, protocol::RoomVisible{m.visible});
}

void RoomServer::Handle(Session& s, const protocol::SetProperties& m) {
    if (!s.room) {
        Fail(s, m.kType, FailCode::NotInRoom, "not in a room");
        return;
    }
    Seat* seat = s.room->FindSeat(s.actor);
    // The merge is done on a copy and both limits are measured on the result, so a rejected
    // request leaves the player's properties unchanged. The broadcast then carries just the
    // entries sent, not the whole merged table.
    protocol::Table merged = seat->properties;
    for (const auto& [k, v] : m.properties) protocol::SetEntry(merged, k, v);
    if (merged.size() > protocol::kMaxTableEntries) {
        Fail(s, m.kType, FailCode::BadMessage,
             "a player may hold at most " + std::to_string(protocol::kMaxTableEntries) + " properties");
        return;
    }
    if (const size_t bytes = protocol::EncodedBytes(merged); bytes > protocol::kMaxPlayerPropertyBytes) {
        Fail(s, m.kType, FailCode::StateLimit,
             "the properties would take " + std::to_string(bytes) + " bytes; a player may hold " +
                 std::to_string(protocol::kMaxPlayerPropertyBytes));
        return;
    }
    seat->properties = std::move(merged);
    // The sender is the only player whose table changes: no request can name another player.
    Broadcast(*s.room, protocol::PlayerProps{s.actor, m.properties});
}

void RoomServer::Handle(Session& s, const protocol::RpcRequest& m) {
    if (!s.room) {
        Fail(s, m.kType, FailCode::NotInRoom, "not in a room");
        return;
    }
    // Passing 0 as the exception sends the call back to its sender too. Calls are not stored, so
    // players who join later do not receive them.
    Broadcast(*s.room, protocol::RpcEvent{s.actor, m.object, m.method, m.args}, m.toOthers ? s.actor : 0);
}

void RoomServer::Handle(Session& s, const protocol::StreamRequest& m) {
    if (!s.room) {
        Fail(s, m.kType, FailCode::NotInRoom, "not in a room");
        return;
    }
    if (!OwnsObject(s, *s.room, m.object)) {
        Fail(s, m.kType, FailCode::NotOwner, "object " + std::to_string(m.object) + " belongs to another player");
        return;
    }
    Room& room = *s.room;
    auto it = room.streams.find(m.object);
    // The count limit applies only to objects not streamed yet; updating a known one is allowed
    // when the room is at the limit.
    if (it == room.streams.end() && room.streams.size() >= protocol::kMaxRoomStreams) {
        Fail(s, m.kType, FailCode::StateLimit,
             "the room streams " + std::to_string(protocol::kMaxRoomStreams) + " objects already");
        return;
    }
    const size_t bytes = protocol::EncodedBytes(m.value) + protocol::kStreamEntryOverheadBytes;
    const size_t replaced = it == room.streams.end() ? 0 : it->second.bytes;
    // The old value's size is taken off before the new one is added: with 1000 bytes in use,
    // replacing 100 by 150 gives 1050. The subtraction cannot go below zero as long as streamBytes
    // equals the sum of the stored sizes, so every change to streams must adjust both.
    if (room.streamBytes - replaced + bytes > protocol::kMaxRoomStreamBytes) {
        Fail(s, m.kType, FailCode::StateLimit,
             "the room's streamed values would take more than " + std::to_string(protocol::kMaxRoomStreamBytes) +
                 " bytes");
        return;
    }
    room.streamBytes = room.streamBytes - replaced + bytes;
    room.streams[m.object] = StreamedValue{m.value, bytes};
    Broadcast(*s.room, protocol::StreamEvent{s.actor, m.object, m.value}, s.actor);
}

void RoomServer::Handle(Session& s, const protocol::DestroyRequest& m) {
    if (!s.room) {
        Fail(s, m.kType, FailCode::NotInRoom, "not in a room");
        return;
    }
    if (!OwnsObject(s, *s.room, m.object)) {
        Fail(s, m.kType, FailCode::NotOwner, "object " + std::to_string(m.object) + " belongs to another player");
        return;
    }
    // An object that never streamed has no entry here, yet its destruction is still announced, to
    // the sender as well.
    if (auto it = s.room->streams.find(m.object); it != s.room->streams.end()) {
        s.room->streamBytes -= it->second.bytes;
        s.room->streams.erase(it);
    }
    Broadcast(*s.room, protocol::DestroyEvent{m.object});
}

void RoomServer::Handle(Session& s, const protocol::LoadRequest& m) {
    if (!s.room) {
        Fail(s, m.kType, FailCode::NotInRoom, "not in a room");
        return;
    }
    if (s.room->host != s.actor) {
        Fail(s, m.kType, FailCode::NotHost, "only the room host may load a scene for the room");
        return;
    }
    // Remembered so that players who join or rejoin later get the current scene in their Joined.
    s.room->scene = m.scene;
    // A hidden room that loads a scene is playing its match: strangers stay out.
    if (!s.room->visible && !s.room->sealed) {
        s.room->sealed = true;
        UpdateOffer(*s.room);
    }
    // Objects of the old scene are gone on every member.
    s.room->streams.clear();
    s.room->streamBytes = 0;
    Broadcast(*s.room, protocol::LoadEvent{m.scene}, s.actor);
}

void RoomServer::Handle(Session& s, const protocol::Ping& m) { SendTo(s.id, protocol::Pong{m.clientTime, Now()}); }

}  // namespace rooms

// ---- a node of a region ---------------------------------------------------------------------

namespace rooms {

namespace {

/// How long a redirected player has to reach the other node: its seat is reserved that long.
constexpr int kTicketLifetimeMs = 5000;

// Tickets are signed on one node and checked on another, so their expiry needs a clock the
// machines share. Now() is monotonic, and its starting point means nothing elsewhere.
int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// All three must hold: a shared directory, ticket keys, and a client speaking protocol 2 or later.
// Any other client is served by this node alone, from its own rooms.
bool RoomServer::Redirectable(const Session& s) const {
    return directory_->Shared() && tickets_ && s.protocolVersion >= 2;
}

void RoomServer::JoinRandomInRegion(Session& s, const protocol::JoinRandom& m) {
    // Both values are made up before the directory is asked, so it can use them if it opens a new
    // room or holds a seat. Local offers are not consulted on this path; the directory alone
    // decides, and it may well name this node.
    const std::string fresh = "r" + SecureRandomHex(kRoomNameRandomBytes);
    const std::string reservation = SecureRandomHex(16);
    const Placement p = directory_->PlaceRandom(m.maxPlayers, fresh, reservation, kTicketLifetimeMs);
    if (p.where == Placement::Where::Unavailable) {
        Fail(s, m.kType, FailCode::RegionUnavailable,
             "the region's directory is unreachable: random matchmaking across nodes is paused");
        return;
    }
    if (p.where == Placement::Where::Elsewhere) {
        Placement withSeat = p;
        Redirect(s, m.kType, withSeat, m.maxPlayers, true);
        return;
    }
    SeatRandomHere(s, m.kType, p.room, m.maxPlayers, p.reservation);
}

void RoomServer::Redirect(Session& s, const char* op, const Placement& p, int maxPlayers, bool visible) {
    TicketClaim claim;
    claim.node = p.node;
    claim.room = p.room;
    claim.op = op;
    claim.maxPlayers = maxPlayers;
    claim.visible = visible;
    claim.expiresMs = WallClockMs() + kTicketLifetimeMs;
    // A random join's ticket is its seat's reservation; a join by name reserves nothing.
    claim.nonce = p.reservation.empty() ? SecureRandomHex(16) : p.reservation;
    JsonLog::Write(LogSeverity::Debug, "redirected", {{"session", s.id}, {"room", p.room}, {"node", p.node}});
    SendTo(s.id, protocol::Redirect{op, p.address, tickets_->Sign(claim)});
}

void RoomServer::SeatRandomHere(Session& s, const char* op, const std::string& name, int maxPlayers,
                                const std::string& reservation) {
    auto it = rooms_.find(name);
    if (it == rooms_.end()) {
        if (Room* room = NewRoom(s, op, name, maxPlayers, true)) SitDown(s, *room, true, reservation);
        return;
    }
    Room& room = *it->second;
    // Seats of absent players count as taken, because their owners may still rejoin. The room can
    // also have changed between the directory's choice and the player's arrival, hence the check
    // here.
    if (room.sealed || static_cast<int>(room.seats.size()) >= room.maxPlayers) {
        Fail(s, op, FailCode::RoomFull, "the room matchmaking chose filled up before this player arrived");
        return;
    }
    SitDown(s, room, false, reservation);
}

void RoomServer::Handle(Session& s, const protocol::PresentTicket& m) {
    if (!tickets_) {
        Fail(s, m.kType, FailCode::InvalidToken, "this server is not a node of a region");
        return;
    }
    std::string why;
    const int64_t now = WallClockMs();
    const std::optional<TicketClaim> claim = tickets_->Verify(m.ticket, now, why);
    // A claim can be present and still be rejected: these two checks fill in why, and the test
    // below treats any reason as a failure.
    if (claim && claim->node != nodeId_) why = "the ticket is for another node";
    if (claim && usedTickets_.count(claim->nonce)) why = "the ticket was used already";
    if (!claim || !why.empty()) {
        Fail(s, m.kType, FailCode::InvalidToken, why);
        return;
    }
    // Replies name the request the player first made, not the ticket. Since op points to one of
    // these two constants, the pointer comparison further down is enough to choose the branch.
    const char* op = claim->op == protocol::JoinRandom::kType ? protocol::JoinRandom::kType
                                                              : protocol::JoinOrCreate::kType;
    if (s.room) {
        Fail(s, op, FailCode::AlreadyInRoom, "already in a room");
        return;
    }
    // Recorded before seating, so a ticket is spent even if the room turns out to be full. A
    // player turned away above for already being in a room has not spent it. The sweep then drops
    // expired entries, so the map does not grow with every ticket ever used.
    usedTickets_[claim->nonce] = claim->expiresMs;
    for (auto it = usedTickets_.begin(); it != usedTickets_.end();) {
        it = it->second <= now ? usedTickets_.erase(it) : std::next(it);
    }
    if (op == protocol::JoinRandom::kType) {
        SeatRandomHere(s, op, claim->room, claim->maxPlayers, claim->nonce);
    } else {
        // Calls the local variant directly instead of Handle, so a player who has just been
        // redirected is not sent on to yet another node.
        JoinOrCreateHere(s, protocol::JoinOrCreate{claim->room, claim->maxPlayers, claim->visible});
    }
}

}  // namespace rooms
