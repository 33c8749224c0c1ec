#include "server/RedisDirectory.h"

#include <hiredis/hiredis.h>
#include <poll.h>
#include <signal.h>

#include <charconv>
#include <memory>
#include <stdexcept>

#include "server/JsonLog.h"

namespace rooms {

namespace {

// Keys, under "swingshot:<region>:":
//   node:<id>        the node's advertised address, expiring with its lease
//   nodes            sorted set of node ids by load: the seats of their rooms plus the seats
//                    reserved for players on their way, kept exact by every script that changes one
//   room:<name>      hash: node, visible, players, seats, max, open, seq, load (what the room adds
//                    to its node's load)
//   rooms            set of every room name in the region
//   noderooms:<id>   set of the rooms a node published (to drop them when it dies)
//   offers           sorted set of rooms random matchmaking may fill, by creation order
//   seq              creation counter of the region

/// Renews this node's lease, then drops every node whose lease lapsed together with its rooms.
/// Returns {1 if this node's lease had lapsed (or never existed), rooms in the region, rooms dropped}.
/// A node's load is left as the scripts keep it: a snapshot taken here would be stale by the time
/// the next placements read it, and during a burst of joins that sent whole waves of new rooms to
/// whichever node had reported last.
constexpr const char* kRenewScript = R"lua(
local p, id = ARGV[1], ARGV[2]
local fresh = redis.call('EXISTS', p .. 'node:' .. id) == 0
redis.call('SET', p .. 'node:' .. id, ARGV[3], 'PX', ARGV[4])
redis.call('ZADD', p .. 'nodes', 'NX', 0, id)
local dropped = 0
for _, other in ipairs(redis.call('ZRANGE', p .. 'nodes', 0, -1)) do
  if redis.call('EXISTS', p .. 'node:' .. other) == 0 then
    for _, r in ipairs(redis.call('SMEMBERS', p .. 'noderooms:' .. other)) do
      if redis.call('HGET', p .. 'room:' .. r, 'node') == other then
        redis.call('DEL', p .. 'room:' .. r)
        redis.call('SREM', p .. 'rooms', r)
        redis.call('ZREM', p .. 'offers', r)
        dropped = dropped + 1
      end
    end
    redis.call('DEL', p .. 'noderooms:' .. other)
    redis.call('ZREM', p .. 'nodes', other)
  end
end
return {fresh and 1 or 0, redis.call('SCARD', p .. 'rooms'), dropped}
)lua";

/// The seat-reservation count the room-writing and the matchmaking scripts share; each script is
/// sent to Redis on its own, so each carries a copy of it.
constexpr const char* kReservationsLua = R"lua(
-- Seats reserved for players on their way that have not lapsed; `redeemed` is one that just arrived.
local function Reservations(p, name, redeemed)
  local key = p .. 'resv:' .. name
  if redeemed ~= '' then redis.call('ZREM', key, redeemed) end
  local t = redis.call('TIME')
  redis.call('ZREMRANGEBYSCORE', key, '-inf', tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000))
  return redis.call('ZCARD', key)
end
)lua";

/// Writes one room of this node; a name another node holds is left alone (returns 0).
const std::string kPublishScript = std::string(kReservationsLua) + R"lua(
local p, name, node = ARGV[1], ARGV[2], ARGV[3]
local key = p .. 'room:' .. name
local owner = redis.call('HGET', key, 'node')
if owner and owner ~= node then return 0 end
local seq = redis.call('HGET', key, 'seq')
if not seq then seq = redis.call('INCR', p .. 'seq') end
-- A room is only ever swept with its node, so its node must be known even before its first renewal.
redis.call('ZADD', p .. 'nodes', 'NX', 0, node)
local held = Reservations(p, name, ARGV[9])
local load = tonumber(ARGV[6]) + held
redis.call('ZINCRBY', p .. 'nodes', load - tonumber(redis.call('HGET', key, 'load') or '0'), node)
redis.call('HSET', key, 'node', node, 'visible', ARGV[4], 'players', ARGV[5], 'seats', ARGV[6],
           'max', ARGV[7], 'open', ARGV[8], 'seq', seq, 'load', load)
redis.call('SADD', p .. 'rooms', name)
redis.call('SADD', p .. 'noderooms:' .. node, name)
if ARGV[4] == '1' and ARGV[8] == '1' and (tonumber(ARGV[5]) > 0 or held > 0) and
   tonumber(ARGV[6]) + held < tonumber(ARGV[7]) then
  redis.call('ZADD', p .. 'offers', seq, name)
else
  redis.call('ZREM', p .. 'offers', name)
end
return 1
)lua";

/// Random matchmaking: the oldest offered room of a live node with a seat free after the seats
/// reserved for players on their way, or else a new room on the least-loaded live node. Reserves
/// one seat either way. Returns {room, node, node's address} or nil when no node is alive.
const std::string kPlaceRandomScript = std::string(kReservationsLua) + R"lua(
local p, max, fresh, id, ttl = ARGV[1], ARGV[2], ARGV[3], ARGV[4], tonumber(ARGV[5])
-- The reserved seat counts toward the room's node at once, so that a burst spreads evenly.
local function reserve(name, node)
  local t = redis.call('TIME')
  local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
  redis.call('ZADD', p .. 'resv:' .. name, now + ttl, id)
  redis.call('PEXPIRE', p .. 'resv:' .. name, ttl * 2)
  redis.call('HINCRBY', p .. 'room:' .. name, 'load', 1)
  redis.call('ZINCRBY', p .. 'nodes', 1, node)
end
for _, name in ipairs(redis.call('ZRANGE', p .. 'offers', 0, 63)) do
  local r = redis.call('HMGET', p .. 'room:' .. name, 'node', 'seats', 'max')
  if r[1] and redis.call('EXISTS', p .. 'node:' .. r[1]) == 1 then
    local taken = tonumber(r[2]) + Reservations(p, name, '')
    if taken < tonumber(r[3]) then
      reserve(name, r[1])
      if taken + 1 >= tonumber(r[3]) then redis.call('ZREM', p .. 'offers', name) end
      return {name, r[1], redis.call('GET', p .. 'node:' .. r[1])}
    end
  end
  redis.call('ZREM', p .. 'offers', name)
end
for _, node in ipairs(redis.call('ZRANGE', p .. 'nodes', 0, -1)) do
  local address = redis.call('GET', p .. 'node:' .. node)
  if address then
    local seq = redis.call('INCR', p .. 'seq')
    redis.call('HSET', p .. 'room:' .. fresh, 'node', node, 'visible', '1', 'players', '0', 'seats', '0',
               'max', max, 'open', '1', 'seq', seq, 'load', 0)
    redis.call('SADD', p .. 'rooms', fresh)
    redis.call('SADD', p .. 'noderooms:' .. node, fresh)
    reserve(fresh, node)
    if tonumber(max) > 1 then redis.call('ZADD', p .. 'offers', seq, fresh) end
    return {fresh, node, address}
  end
end
return nil
)lua";

/// Joining by name: the live node holding the room, or else the name claimed for this node.
/// Returns {room, node, node's address}.
constexpr const char* kPlaceByNameScript = R"lua(
local p, name, self = ARGV[1], ARGV[2], ARGV[3]
local key = p .. 'room:' .. name
local owner = redis.call('HGET', key, 'node')
if owner then
  local address = redis.call('GET', p .. 'node:' .. owner)
  if address then return {name, owner, address} end
end
redis.call('HSET', key, 'node', self, 'visible', '0', 'players', '0', 'seats', '0', 'max', '1', 'open', '1',
           'seq', redis.call('INCR', p .. 'seq'), 'load', 0)
redis.call('SADD', p .. 'rooms', name)
redis.call('SADD', p .. 'noderooms:' .. self, name)
redis.call('ZREM', p .. 'offers', name)
return {name, self, redis.call('GET', p .. 'node:' .. self) or ''}
)lua";

constexpr const char* kRemoveScript = R"lua(
local p, name, node = ARGV[1], ARGV[2], ARGV[3]
redis.call('SREM', p .. 'noderooms:' .. node, name)
if redis.call('HGET', p .. 'room:' .. name, 'node') ~= node then return 0 end
local load = tonumber(redis.call('HGET', p .. 'room:' .. name, 'load') or '0')
if load ~= 0 and redis.call('ZSCORE', p .. 'nodes', node) then redis.call('ZINCRBY', p .. 'nodes', -load, node) end
redis.call('DEL', p .. 'room:' .. name, p .. 'resv:' .. name)
redis.call('SREM', p .. 'rooms', name)
redis.call('ZREM', p .. 'offers', name)
return 1
)lua";

struct ReplyDeleter {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};
using ReplyPtr = std::unique_ptr<redisReply, ReplyDeleter>;

double Seconds(int ms) { return ms / 1000.0; }

}  // namespace

RedisDirectory::RedisDirectory(RegionNodeSettings settings)
    : settings_(std::move(settings)), prefix_("swingshot:" + settings_.region + ":") {
    if (settings_.nodeId.empty()) throw std::runtime_error("a node of a region needs a node id");
    // hiredis writes with write(): a command sent after Redis went away must fail with EPIPE and
    // count the store unreachable, not end the node.
    ::signal(SIGPIPE, SIG_IGN);
    // Joins the region at once when the store answers; otherwise the first ticks keep trying.
    if (Connect()) Renew();
}

RedisDirectory::~RedisDirectory() {
    if (context_) {
        // A clean stop takes this node's rooms out at once instead of after its lease.
        for (const auto& [name, entry] : published_) ReplyPtr(Call({"EVAL", kRemoveScript, "0", prefix_, name, settings_.nodeId}));
        if (context_) ReplyPtr(Call({"DEL", prefix_ + "node:" + settings_.nodeId}));
        if (context_) ReplyPtr(Call({"ZREM", prefix_ + "nodes", settings_.nodeId}));
    }
    if (context_) redisFree(context_);
}

bool RedisDirectory::Connect() {
    const std::string& a = settings_.redisAddress;
    const size_t colon = a.rfind(':');
    int port = 0;
    if (colon == std::string::npos ||
        std::from_chars(a.data() + colon + 1, a.data() + a.size(), port).ec != std::errc() || port <= 0) {
        throw std::runtime_error("bad Redis address '" + a + "' (host:port)");
    }
    const std::string host = a.substr(0, colon);
    const timeval tv{settings_.redisTimeoutMs / 1000, (settings_.redisTimeoutMs % 1000) * 1000};
    redisContext* c = redisConnectWithTimeout(host.c_str(), port, tv);
    if (!c || c->err) {
        const std::string cause = c ? c->errstr : "out of memory";
        if (c) redisFree(c);
        JsonLog::WriteLimited(LogSeverity::Warning, "directory_unreachable", {{"redis", a}, {"cause", cause}});
        return false;
    }
    redisSetTimeout(c, tv);
    context_ = c;
    JsonLog::Write(LogSeverity::Info, everConnected_ ? "directory_reconnected" : "directory_connected",
                   {{"redis", a}, {"node", settings_.nodeId}});
    everConnected_ = true;
    return true;
}

void RedisDirectory::Disconnect(const std::string& cause) {
    if (!context_) return;
    redisFree(context_);
    context_ = nullptr;
    // Their answers are lost; what they wrote is written again on recovery.
    sent_.clear();
    republishDue_ = false;
    regionRooms_.reset();
    JsonLog::Write(LogSeverity::Warning, "directory_unreachable",
                   {{"redis", settings_.redisAddress}, {"cause", cause}, {"rooms_kept", published_.size()}});
}

redisReply* RedisDirectory::Call(const std::vector<std::string>& args) {
    // The answers of commands sent earlier come first on the connection.
    Collect(true);
    if (!context_) return nullptr;
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const std::string& s : args) {
        argv.push_back(s.data());
        lens.push_back(s.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lens.data()));
    if (!reply) {
        Disconnect(context_->errstr);
        return nullptr;
    }
    if (reply->type == REDIS_REPLY_ERROR) {
        // A script error is a bug here, not an outage: say so loudly and keep the connection.
        JsonLog::Write(LogSeverity::Error, "directory_error", {{"command", args[0]}, {"error", reply->str}});
        freeReplyObject(reply);
        return nullptr;
    }
    return reply;
}

void RedisDirectory::Send(const std::vector<std::string>& args, Sent::Kind kind, const std::string& room) {
    // An answer already in (a closed connection, say) is noticed before writing more.
    Collect(false);
    if (!context_) return;
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const std::string& s : args) {
        argv.push_back(s.data());
        lens.push_back(s.size());
    }
    if (redisAppendCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lens.data()) != REDIS_OK) {
        Disconnect(context_->errstr);
        return;
    }
    for (int done = 0; !done;) {
        if (redisBufferWrite(context_, &done) != REDIS_OK) {
            Disconnect(context_->errstr);
            return;
        }
    }
    sent_.push_back({kind, room, std::chrono::steady_clock::now()});
}

void RedisDirectory::Collect(bool wait) {
    while (context_ && !sent_.empty()) {
        void* raw = nullptr;
        if (redisGetReplyFromReader(context_, &raw) != REDIS_OK) {
            Disconnect(context_->errstr);
            return;
        }
        if (!raw) {
            if (!wait) {
                pollfd p{context_->fd, POLLIN, 0};
                if (::poll(&p, 1, 0) <= 0) {
                    // A store that stopped answering without closing counts as gone after the timeout.
                    if (std::chrono::steady_clock::now() - sent_.front().at >
                        std::chrono::milliseconds(settings_.redisTimeoutMs)) {
                        Disconnect("no answer in time");
                    }
                    return;
                }
            }
            // Blocks up to the connection's timeout when waiting; fails on a closed connection.
            if (redisBufferRead(context_) != REDIS_OK) {
                Disconnect(context_->errstr);
                return;
            }
            continue;
        }
        ReplyPtr reply(static_cast<redisReply*>(raw));
        const Sent sent = std::move(sent_.front());
        sent_.pop_front();
        Handle(sent, reply.get());
    }
}

void RedisDirectory::Handle(const Sent& sent, redisReply* r) {
    if (r->type == REDIS_REPLY_ERROR) {
        // A script error is a bug here, not an outage: say so loudly and keep the connection.
        JsonLog::Write(LogSeverity::Error, "directory_error", {{"command", "EVAL"}, {"error", r->str}});
        return;
    }
    switch (sent.kind) {
        case Sent::Kind::Write:
            if (r->type == REDIS_REPLY_INTEGER && r->integer == 0) {
                JsonLog::WriteLimited(LogSeverity::Warning, "directory_name_clash", {{"room", sent.room}});
            }
            break;
        case Sent::Kind::Remove:
            break;
        case Sent::Kind::Renew:
            if (ReadRenewal(r)) republishDue_ = true;
            break;
    }
}

std::vector<std::string> RedisDirectory::WriteCommand(const DirectoryEntry& e) const {
    return {"EVAL", kPublishScript, "0", prefix_, e.name, settings_.nodeId, e.visible ? "1" : "0",
            std::to_string(e.players), std::to_string(e.seats), std::to_string(e.maxPlayers),
            e.open ? "1" : "0", e.redeemed};
}

bool RedisDirectory::WriteEntry(const DirectoryEntry& e) {
    ReplyPtr r(Call(WriteCommand(e)));
    if (r && r->type == REDIS_REPLY_INTEGER && r->integer == 0) {
        JsonLog::WriteLimited(LogSeverity::Warning, "directory_name_clash", {{"room", e.name}});
    }
    return r != nullptr;
}

void RedisDirectory::Publish(const DirectoryEntry& entry) {
    DirectoryEntry& kept = published_[entry.name];
    kept = entry;
    Send(WriteCommand(entry), Sent::Kind::Write, entry.name);
    kept.redeemed.clear();
}

Placement RedisDirectory::ReadPlacement(redisReply* r) const {
    Placement p;
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 3) {
        p.where = Placement::Where::Unavailable;
        return p;
    }
    p.room.assign(r->element[0]->str, r->element[0]->len);
    p.node.assign(r->element[1]->str, r->element[1]->len);
    p.address.assign(r->element[2]->str, r->element[2]->len);
    p.where = p.node == settings_.nodeId ? Placement::Where::Here : Placement::Where::Elsewhere;
    return p;
}

Placement RedisDirectory::Place(const std::vector<std::string>& command) {
    const bool wasConnected = context_ != nullptr;
    ReplyPtr r(Call(command));
    // A connection that broke since the last call (Redis restarted, say) gets one fresh try, so a
    // player is not refused for what the next renewal would have noticed anyway.
    if (!r && wasConnected && !context_ && Recover()) r.reset(Call(command));
    return ReadPlacement(r.get());
}

Placement RedisDirectory::PlaceRandom(int maxPlayers, const std::string& newRoom, const std::string& reservation,
                                      int reservationMs) {
    Placement p = Place({"EVAL", kPlaceRandomScript, "0", prefix_, std::to_string(maxPlayers), newRoom, reservation,
                         std::to_string(reservationMs)});
    p.reservation = reservation;
    return p;
}

Placement RedisDirectory::PlaceByName(const std::string& name) {
    return Place({"EVAL", kPlaceByNameScript, "0", prefix_, name, settings_.nodeId});
}

bool RedisDirectory::Recover() {
    if (!Connect()) return false;
    // What changed during the outage never reached the store.
    if (Renew()) RepublishAll();
    return context_ != nullptr;
}

void RedisDirectory::Remove(const std::string& name) {
    if (published_.erase(name) == 0) return;
    Send({"EVAL", kRemoveScript, "0", prefix_, name, settings_.nodeId}, Sent::Kind::Remove, name);
}

void RedisDirectory::RepublishAll() {
    for (const auto& [name, entry] : published_) {
        if (!WriteEntry(entry)) return;
    }
}

std::vector<std::string> RedisDirectory::RenewCommand() const {
    return {"EVAL", kRenewScript, "0", prefix_, settings_.nodeId, settings_.advertisedAddress,
            std::to_string(settings_.leaseMs)};
}

bool RedisDirectory::Renew() {
    ReplyPtr r(Call(RenewCommand()));
    if (!r || r->type != REDIS_REPLY_ARRAY || r->elements != 3) return false;
    if (ReadRenewal(r.get())) RepublishAll();
    return true;
}

bool RedisDirectory::ReadRenewal(redisReply* r) {
    if (r->type != REDIS_REPLY_ARRAY || r->elements != 3) {
        JsonLog::Write(LogSeverity::Error, "directory_error", {{"command", "renewal"}, {"error", "unexpected answer"}});
        return false;
    }
    const bool lapsed = r->element[0]->integer == 1;
    regionRooms_ = static_cast<uint64_t>(r->element[1]->integer);
    const long long dropped = r->element[2]->integer;
    if (dropped > 0) {
        roomsSwept_ += static_cast<uint64_t>(dropped);
        JsonLog::Write(LogSeverity::Info, "directory_swept_dead_nodes", {{"rooms", dropped}});
    }
    // A new lease means the store lost this node (a restart, or a lapse): its rooms are written again.
    return lapsed;
}

void RedisDirectory::Tick(double now) {
    if (!context_) {
        if (now < nextConnectAttempt_) return;
        nextConnectAttempt_ = now + Seconds(settings_.leaseMs) / 3;
        nextRenewal_ = now + Seconds(settings_.leaseMs) / 3;
        Recover();
        return;
    }
    Collect(false);
    if (republishDue_ && context_) {
        republishDue_ = false;
        RepublishAll();
    }
    if (!context_ || now < nextRenewal_) return;
    nextRenewal_ = now + Seconds(settings_.leaseMs) / 3;
    Send(RenewCommand(), Sent::Kind::Renew, "");
}

std::optional<uint64_t> RedisDirectory::RegionRooms() const { return regionRooms_; }

}  // namespace rooms
