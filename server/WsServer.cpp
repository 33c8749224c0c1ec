// The only translation unit of the server that includes Boost.Beast: it compiles slowly.
#include <utility>

#include "server/WsServer.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <array>
#include <chrono>
#include <csignal>
#include <list>
#include <unordered_map>
#include <vector>

#include "protocol/Limits.h"
#include "protocol/Messages.h"
#include "protocol/TextRules.h"
#include "server/JsonLog.h"
#include "server/RedisDirectory.h"
#include "server/RoomServer.h"

namespace rooms {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

/// Descriptors kept out of the connection limit: the listening socket, the spare, stdio, the log,
/// and whatever the libraries open.
constexpr size_t kReservedDescriptors = 32;
/// Connections past the limit that are still read, to answer /healthz and /metrics and to refuse
/// upgrades with "ServerFull"; past these, a new connection is closed at once.
constexpr size_t kOverflowSlots = 32;
/// How long a connection past the limit may take to send its request.
constexpr auto kOverflowRequestTime = std::chrono::seconds(1);
/// Pause before accepting again when the process or the system is out of descriptors.
constexpr auto kAcceptBackoff = std::chrono::milliseconds(100);
/// Bytes read from a socket at once (shared by all connections: idle ones hold no read buffer).
constexpr size_t kReadChunk = 64 * 1024;
/// How long the server waits for the client's close frame after sending its own, seconds.
constexpr double kCloseGraceSeconds = 1.0;
/// Connections closed since the last trim before the allocator is asked to return memory.
constexpr size_t kClosesPerTrim = 1000;
/// The heartbeat sweep's period, seconds.
constexpr double kSweepSeconds = 0.25;

enum Opcode : uint8_t { kContinuation = 0, kText = 1, kBinary = 2, kClose = 8, kPing = 9, kPong = 10 };

/// Appends one unmasked frame (the server never masks).
void AppendFrame(std::string& out, uint8_t opcode, std::string_view payload) {
    out += static_cast<char>(0x80 | opcode);
    const size_t n = payload.size();
    if (n < 126) {
        out += static_cast<char>(n);
    } else if (n <= 0xFFFF) {
        out += static_cast<char>(126);
        out += static_cast<char>(n >> 8);
        out += static_cast<char>(n & 0xFF);
    } else {
        out += static_cast<char>(127);
        for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((n >> shift) & 0xFF);
    }
    out.append(payload.data(), payload.size());
}

std::string ClosePayload(uint16_t code, std::string_view reason) {
    std::string p;
    p += static_cast<char>(code >> 8);
    p += static_cast<char>(code & 0xFF);
    // A close frame's payload is at most 125 bytes; the reason is a refusal code, never user text.
    p.append(reason.substr(0, 100));
    return p;
}

/// WebSocket close codes the server uses.
constexpr uint16_t kCloseNormal = 1000;
constexpr uint16_t kCloseProtocolError = 1002;
constexpr uint16_t kCloseUnsupported = 1003;
constexpr uint16_t kCloseBadData = 1007;
constexpr uint16_t kClosePolicy = 1008;
constexpr uint16_t kCloseTooBig = 1009;

bool OutOfDescriptors(const beast::error_code& ec) {
    return ec == net::error::no_descriptors || ec.value() == ENFILE || ec == net::error::no_buffer_space ||
           ec == net::error::no_memory;
}

}  // namespace

struct WsServer::Impl : Outbox {
    /// Counts one accepted socket from accept to close, whichever object holds it by then.
    class DescriptorSlot {
    public:
        explicit DescriptorSlot(size_t& open) : open_(&open) { ++*open_; }
        DescriptorSlot(DescriptorSlot&& o) noexcept : open_(std::exchange(o.open_, nullptr)) {}
        DescriptorSlot& operator=(DescriptorSlot&&) = delete;
        ~DescriptorSlot() {
            if (open_) --*open_;
        }

    private:
        size_t* open_;
    };

    /// One WebSocket client after the upgrade. The frames are read and written here rather than by
    /// Beast: one receive call per wake-up into a shared buffer, no timer per read, and everything
    /// queued for a connection in one loop turn goes out in one frame and one send.
    struct Connection {
        Connection(SessionId id_, tcp::socket&& s, DescriptorSlot&& slot_, double now)
            : id(id_), socket(std::move(s)), slot(std::move(slot_)), lastSeen(now) {}

        SessionId id;
        tcp::socket socket;
        DescriptorSlot slot;
        /// Bytes of an incomplete frame, kept until the rest arrives.
        std::string partial;
        /// A fragmented text message being assembled.
        std::string fragments;
        bool inFragments = false;
        /// Messages queued in this loop turn, joined by '\n': the payload of the next text frame.
        std::string batch;
        /// Encoded frames not yet written, from `sent` on.
        std::string out;
        size_t sent = 0;
        bool writeWaiting = false;
        bool dirty = false;
        bool closeSent = false;
        bool killAfterFlush = false;
        bool dead = false;
        bool pingOutstanding = false;
        double lastSeen = 0;
        double closeDeadline = 0;
        /// Frames that carry no whole message (control frames, fragments) are rate-limited too.
        double frameTokens = 0;
        double frameRefill = 0;

        size_t pendingBytes() const { return out.size() - sent + batch.size(); }
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    /// A connection still in its HTTP request or upgrade; the oldest is closed past the bound.
    struct Pending {
        beast::tcp_stream* stream;
        bool* evicted;
    };

    explicit Impl(ServerConfig c)
        : config(std::move(c)),
          start(std::chrono::steady_clock::now()),
          logic(config, *this, [this] { return Seconds(); }),
          acceptor(io),
          acceptPause(io),
          ticker(io),
          signals(io),
          readBuffer(kReadChunk) {
        spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    ~Impl() override {
        if (spare >= 0) ::close(spare);
    }

    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // ---- the room logic's outbox ----------------------------------------------------------------

    void Send(SessionId id, const std::shared_ptr<const std::string>& text) override {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        Connection& c = *it->second;
        if (c.dead || c.closeSent) return;
        if (!c.batch.empty() && c.batch.size() + 1 + text->size() > protocol::kMaxServerFrameBytes) {
            // A full frame goes out now rather than at the end of the turn: a burst of large
            // messages must reach the kernel before it counts against the queue limit.
            SealBatch(c);
            if (!c.writeWaiting) WriteOut(it->second);
            if (c.dead) return;
        }
        if (c.pendingBytes() + text->size() > config.sendQueueBytes) {
            logic.CountRefusal("SendQueueFull");
            JsonLog::WriteLimited(LogSeverity::Info, "connection_cut_off",
                                  {{"session", id}, {"code", "SendQueueFull"}, {"queued_bytes", c.pendingBytes()}});
            Kill(it->second);
            return;
        }
        if (!c.batch.empty()) c.batch += '\n';
        c.batch += *text;
        MarkDirty(it->second);
    }

    void Close(SessionId id, std::string_view reason) override {
        auto it = connections.find(id);
        if (it != connections.end()) SendClose(it->second, kClosePolicy, reason);
    }

    // ---- writing --------------------------------------------------------------------------------

    static void SealBatch(Connection& c) {
        if (c.batch.empty()) return;
        AppendFrame(c.out, kText, c.batch);
        c.batch.clear();
    }

    void MarkDirty(const ConnectionPtr& c) {
        if (c->dirty) return;
        c->dirty = true;
        dirty.push_back(c);
        if (flushPosted) return;
        flushPosted = true;
        // Runs after every handler that is ready now: one loop turn's messages leave together.
        net::post(io, [this] { FlushDirty(); });
    }

    void FlushDirty() {
        flushPosted = false;
        std::vector<ConnectionPtr> now;
        now.swap(dirty);
        for (const ConnectionPtr& c : now) {
            c->dirty = false;
            if (c->dead) continue;
            SealBatch(*c);
            if (!c->writeWaiting) WriteOut(c);
        }
        // Keep the vector's storage for the next turn.
        now.clear();
        if (dirty.empty()) dirty.swap(now);
    }

    void WriteOut(const ConnectionPtr& c) {
        while (c->sent < c->out.size()) {
            beast::error_code ec;
            const size_t n = c->socket.write_some(net::buffer(c->out.data() + c->sent, c->out.size() - c->sent), ec);
            if (ec == net::error::would_block || ec == net::error::try_again) {
                c->writeWaiting = true;
                c->socket.async_wait(tcp::socket::wait_write, [this, c](beast::error_code wec) {
                    c->writeWaiting = false;
                    if (c->dead) return;
                    if (wec) {
                        Kill(c);
                        return;
                    }
                    SealBatch(*c);
                    WriteOut(c);
                });
                return;
            }
            if (ec) {
                Kill(c);
                return;
            }
            c->sent += n;
        }
        c->out.clear();
        c->sent = 0;
        // A burst (a big room's joins) must not pin its buffer to an idle connection.
        if (c->out.capacity() > 2 * protocol::kMaxServerFrameBytes) std::string().swap(c->out);
        if (c->killAfterFlush) Kill(c);
    }

    /// Queues a close frame after what is queued; the client answers it and the connection ends.
    void SendClose(const ConnectionPtr& c, uint16_t code, std::string_view reason) {
        if (c->dead || c->closeSent) return;
        SealBatch(*c);
        AppendFrame(c->out, kClose, ClosePayload(code, reason));
        c->closeSent = true;
        c->closeDeadline = Seconds() + kCloseGraceSeconds;
        MarkDirty(c);
    }

    /// A broken frame or message: close with its code, log it, count it.
    void ProtocolError(const ConnectionPtr& c, uint16_t code, const std::string& what) {
        JsonLog::WriteLimited(LogSeverity::Info, "connection_protocol_error",
                              {{"session", c->id}, {"close_code", code}, {"error", what}});
        logic.CountRefusal("ProtocolError");
        SendClose(c, code, what);
        c->killAfterFlush = true;
    }

    /// Drops the TCP connection at once; the room logic hears of it on the next loop turn, never
    /// in the middle of its own work.
    void Kill(const ConnectionPtr& c) {
        if (c->dead) return;
        c->dead = true;
        beast::error_code ec;
        c->socket.shutdown(tcp::socket::shutdown_both, ec);
        c->socket.close(ec);
        net::post(io, [this, c] { Finish(c); });
    }

    void Finish(const ConnectionPtr& c) {
        auto it = connections.find(c->id);
        if (it == connections.end() || it->second != c) return;
        connections.erase(it);
        logic.OnClosed(c->id);
        ++closedSinceTrim;
    }

    // ---- reading --------------------------------------------------------------------------------

    void WaitReadable(const ConnectionPtr& c) {
        c->socket.async_wait(tcp::socket::wait_read, [this, c](beast::error_code ec) {
            if (c->dead) return;
            if (ec) {
                Kill(c);
                return;
            }
            if (ReadAvailable(c) && !c->dead) WaitReadable(c);
        });
    }

    /// Reads what the kernel holds (one call, unless it filled the whole buffer) and handles every
    /// complete frame. False when the connection ended.
    bool ReadAvailable(const ConnectionPtr& c) {
        for (;;) {
            beast::error_code ec;
            const size_t n = c->socket.read_some(net::buffer(readBuffer.data(), readBuffer.size()), ec);
            if (ec == net::error::would_block || ec == net::error::try_again) return true;
            if (ec) {
                Kill(c);
                return false;
            }
            c->lastSeen = Seconds();
            c->pingOutstanding = false;
            if (c->partial.empty()) {
                const size_t used = ParseFrames(c, readBuffer.data(), n);
                if (!c->dead && used < n) c->partial.assign(readBuffer.data() + used, n - used);
            } else {
                c->partial.append(readBuffer.data(), n);
                const size_t used = ParseFrames(c, c->partial.data(), c->partial.size());
                if (!c->dead) c->partial.erase(0, used);
                if (c->partial.capacity() > 2 * config.maxMessageBytes && c->partial.size() < 64) {
                    c->partial.shrink_to_fit();
                }
            }
            if (c->dead) return false;
            if (n < readBuffer.size()) return true;
        }
    }

    /// Handles the complete frames at the start of `data`; returns the bytes they took.
    size_t ParseFrames(const ConnectionPtr& c, char* data, size_t size) {
        size_t pos = 0;
        while (!c->dead && size - pos >= 2) {
            const auto* p = reinterpret_cast<unsigned char*>(data + pos);
            const bool fin = p[0] & 0x80;
            const uint8_t opcode = p[0] & 0x0F;
            size_t header = 2;
            uint64_t length = p[1] & 0x7F;
            if (length == 126) {
                if (size - pos < 4) break;
                length = (uint64_t{p[2]} << 8) | p[3];
                header = 4;
            } else if (length == 127) {
                if (size - pos < 10) break;
                length = 0;
                for (int i = 0; i < 8; ++i) length = (length << 8) | p[2 + i];
                header = 10;
            }
            const bool control = opcode >= 8;
            const char* broken = (p[0] & 0x70) != 0          ? "reserved bits set"
                                 : !(p[1] & 0x80)            ? "client frames must be masked"
                                 : control && (!fin || length > 125) ? "bad control frame"
                                                             : nullptr;
            if (broken) {
                ProtocolError(c, kCloseProtocolError, broken);
                return size;
            }
            const size_t sofar = c->inFragments ? c->fragments.size() : 0;
            if (!control && !c->closeSent && sofar + length > config.maxMessageBytes) {
                logic.CountRefusal(protocol::refusal::kMessageTooLarge);
                JsonLog::WriteLimited(LogSeverity::Info, "connection_cut_off",
                                      {{"session", c->id}, {"code", protocol::refusal::kMessageTooLarge}});
                SendClose(c, kCloseTooBig, protocol::refusal::kMessageTooLarge);
                c->killAfterFlush = true;
                return size;
            }
            header += 4;
            if (size - pos < header + length) break;
            const auto* mask = p + header - 4;
            char* payload = data + pos + header;
            for (size_t i = 0; i < length; ++i) payload[i] = static_cast<char>(payload[i] ^ mask[i & 3]);
            pos += header + length;
            HandleFrame(c, fin, opcode, std::string_view(payload, length));
        }
        return pos;
    }

    bool TakeFrameToken(Connection& c) {
        const double now = Seconds();
        c.frameTokens = std::min(config.rateBurst, c.frameTokens + (now - c.frameRefill) * config.rateLimit);
        c.frameRefill = now;
        if (c.frameTokens < 1.0) return false;
        c.frameTokens -= 1.0;
        return true;
    }

    void HandleFrame(const ConnectionPtr& c, bool fin, uint8_t opcode, std::string_view payload) {
        // After our close frame only the client's answering close matters.
        if (c->closeSent && opcode != kClose) return;
        // Whole single-frame messages are counted by the room logic; everything else here.
        if (!(opcode == kText && fin) && !TakeFrameToken(*c)) {
            logic.CutOff(c->id, protocol::refusal::kRateLimited,
                         "more than " + std::to_string(static_cast<int>(config.rateLimit)) +
                             " control frames or fragments per second");
            c->killAfterFlush = true;
            return;
        }
        switch (opcode) {
            case kText:
                if (c->inFragments) return ProtocolError(c, kCloseProtocolError, "new message inside a fragmented one");
                if (fin) return Deliver(c, payload);
                c->inFragments = true;
                c->fragments.assign(payload);
                return;
            case kContinuation:
                if (!c->inFragments) return ProtocolError(c, kCloseProtocolError, "continuation without a message");
                c->fragments.append(payload);
                if (fin) {
                    c->inFragments = false;
                    std::string whole = std::move(c->fragments);
                    c->fragments.clear();
                    Deliver(c, whole);
                }
                return;
            case kBinary: return ProtocolError(c, kCloseUnsupported, "binary messages are not accepted");
            case kPing:
                SealBatch(*c);
                AppendFrame(c->out, kPong, payload);
                MarkDirty(c);
                return;
            case kPong: return;
            case kClose:
                // The client's answer to our close, or its own: either way the connection is over.
                if (!c->closeSent) {
                    SealBatch(*c);
                    AppendFrame(c->out, kClose, payload.size() >= 2 ? payload.substr(0, 2) : std::string_view());
                    c->closeSent = true;
                    c->killAfterFlush = true;
                    MarkDirty(c);
                } else {
                    Kill(c);
                }
                return;
            default: return ProtocolError(c, kCloseProtocolError, "unknown opcode");
        }
    }

    void Deliver(const ConnectionPtr& c, std::string_view text) {
        if (!protocol::IsValidUtf8(text)) return ProtocolError(c, kCloseBadData, "text message is not UTF-8");
        logic.OnMessage(c->id, text);
    }

    // ---- heartbeats and housekeeping ------------------------------------------------------------

    /// Pings connections that went quiet, drops those silent past the heartbeat timeout and those
    /// that never answered a close.
    void Sweep() {
        const double now = Seconds();
        const double timeout = config.heartbeatTimeoutMs / 1000.0;
        std::vector<ConnectionPtr> drop;
        for (auto& [id, c] : connections) {
            if (c->dead) continue;
            const double silent = now - c->lastSeen;
            if (c->closeSent && now > c->closeDeadline) {
                drop.push_back(c);
            } else if (silent > timeout) {
                JsonLog::WriteLimited(LogSeverity::Info, "connection_dropped",
                                      {{"session", id}, {"reason", "no sign of life"}, {"silent_ms", int(silent * 1000)}});
                drop.push_back(c);
            } else if (silent > timeout / 2 && !c->pingOutstanding && !c->closeSent) {
                c->pingOutstanding = true;
                SealBatch(*c);
                AppendFrame(c->out, kPing, {});
                MarkDirty(c);
            }
        }
        for (const ConnectionPtr& c : drop) Kill(c);
        if (closedSinceTrim >= kClosesPerTrim) {
            // Give a spike's memory back to the system once it is gone.
            closedSinceTrim = 0;
            ::malloc_trim(0);
        }
    }

    // ---- accepting ------------------------------------------------------------------------------

    void AcceptNext() {
        acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) { OnAccept(ec, std::move(socket)); });
    }

    void OnAccept(const beast::error_code& ec, tcp::socket socket) {
        if (stopping) return;
        if (ec == net::error::operation_aborted) return;
        if (ec) {
            JsonLog::WriteLimited(LogSeverity::Warning, "accept_failed", {{"error", ec.message()}, {"open", open}});
            if (OutOfDescriptors(ec)) {
                ShedWaitingConnection();
                acceptPause.expires_after(kAcceptBackoff);
                acceptPause.async_wait([this](beast::error_code wec) {
                    if (!wec && !stopping) AcceptNext();
                });
                return;
            }
            AcceptNext();
            return;
        }
        AcceptNext();
        DescriptorSlot slot(open);
        if (open > limit + kOverflowSlots) {
            logic.CountRefusal(protocol::refusal::kServerFull);
            JsonLog::WriteLimited(LogSeverity::Info, "connection_refused",
                                  {{"code", protocol::refusal::kServerFull}, {"open", open}, {"how", "closed at accept"}});
            return;
        }
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        net::co_spawn(io, Serve(std::move(socket), std::move(slot), open > limit), net::detached);
    }

    /// Out of descriptors: the spare one makes room to take the oldest waiting connection off the
    /// queue and close it, so the kernel stops reporting it and the loop does not spin.
    void ShedWaitingConnection() {
        if (spare >= 0) ::close(spare);
        const int fd = ::accept4(acceptor.native_handle(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            logic.CountRefusal(protocol::refusal::kServerFull);
        }
        spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }

    // ---- HTTP and the upgrade -------------------------------------------------------------------

    std::string MetricsText() const {
        const ServerMetrics& m = logic.metrics();
        uint64_t refusals = 0;
        for (auto& [k, v] : m.refusals) refusals += v;
        std::string s;
        auto line = [&](const char* name, const char* help, const char* type, uint64_t value) {
            s += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name + " " +
                 std::to_string(value) + "\n";
        };
        line("swingshot_rooms_connections", "Open client connections.", "gauge", logic.connectionCount());
        line("swingshot_rooms_sockets", "Open sockets, from accept to close (the connection limit counts these).",
             "gauge", open);
        line("swingshot_rooms_connections_total", "Client connections accepted.", "counter", m.connectionsTotal);
        line("swingshot_rooms_rooms", "Rooms that exist.", "gauge", logic.roomCount());
        line("swingshot_rooms_messages_in_total", "Messages received from clients.", "counter", m.messagesIn);
        line("swingshot_rooms_messages_out_total", "Messages queued to clients.", "counter", m.messagesOut);
        line("swingshot_rooms_bytes_in_total", "Bytes received from clients.", "counter", m.bytesIn);
        line("swingshot_rooms_bytes_out_total", "Bytes queued to clients.", "counter", m.bytesOut);
        line("swingshot_rooms_failed_requests_total", "Requests answered with failed.", "counter",
             m.failedRequests);
        line("swingshot_rooms_refusals_total", "Connections refused or cut off.", "counter", refusals);
        s += "# HELP swingshot_rooms_refusals_by_code_total Refusals by cause.\n"
             "# TYPE swingshot_rooms_refusals_by_code_total counter\n";
        for (auto& [k, v] : m.refusals) {
            s += "swingshot_rooms_refusals_by_code_total{code=\"" + k + "\"} " + std::to_string(v) + "\n";
        }
        if (!config.redisAddress.empty()) {
            const RoomDirectory& d = logic.directory();
            line("swingshot_rooms_directory_up", "1 while the region's Redis answers.", "gauge", d.Reachable() ? 1 : 0);
            if (auto n = d.RegionRooms()) {
                line("swingshot_rooms_directory_rooms", "Rooms in the region's directory, all nodes.", "gauge", *n);
            }
        }
        return s;
    }

    net::awaitable<void> Respond(beast::tcp_stream& stream, unsigned version, http::status status, std::string body,
                                 const char* type = "text/plain; charset=utf-8") {
        http::response<http::string_body> res;
        res.version(version);
        res.keep_alive(false);
        res.result(status);
        res.set(http::field::server, "swingshot-rooms");
        res.set(http::field::content_type, type);
        res.body() = std::move(body);
        res.prepare_payload();
        beast::error_code ec;
        co_await http::async_write(stream, res, net::redirect_error(net::use_awaitable, ec));
        stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    net::awaitable<void> ServeHttp(beast::tcp_stream& stream, const http::request<http::string_body>& req) {
        if (req.method() != http::verb::get) {
            co_await Respond(stream, req.version(), http::status::method_not_allowed, "only GET\n");
        } else if (req.target() == "/healthz") {
            co_await Respond(stream, req.version(), stopping ? http::status::service_unavailable : http::status::ok,
                             stopping ? "stopping\n" : "ok\n");
        } else if (req.target() == "/metrics") {
            co_await Respond(stream, req.version(), http::status::ok, MetricsText(), "text/plain; version=0.0.4");
        } else {
            co_await Respond(stream, req.version(), http::status::not_found, "not found\n");
        }
    }

    /// Keeps a connection in the list of pending upgrades while it reads its request; past the
    /// bound the oldest one is closed.
    struct PendingGuard {
        Impl& s;
        std::list<Pending>::iterator it;
        bool evicted = false;
        PendingGuard(Impl& server, beast::tcp_stream& stream) : s(server) {
            it = s.pending.insert(s.pending.end(), Pending{&stream, &evicted});
            while (s.pending.size() > s.config.maxPendingUpgrades) {
                Pending oldest = s.pending.front();
                s.pending.pop_front();
                *oldest.evicted = true;
                oldest.stream->close();
                s.logic.CountRefusal("UpgradeTimeout");
                JsonLog::WriteLimited(LogSeverity::Info, "connection_refused",
                                      {{"code", "UpgradeTimeout"}, {"how", "oldest pending upgrade closed"}});
            }
        }
        void Release() {
            if (!evicted) s.pending.erase(it);
            evicted = true;
        }
        ~PendingGuard() { Release(); }
    };

    net::awaitable<void> Serve(tcp::socket socket, DescriptorSlot slot, bool overLimit) {
        beast::tcp_stream stream(std::move(socket));
        PendingGuard pendingGuard(*this, stream);
        beast::flat_buffer buffer;
        http::request_parser<http::string_body> parser;
        parser.header_limit(8 * 1024);
        parser.body_limit(1024);
        if (overLimit) {
            stream.expires_after(kOverflowRequestTime);
        } else {
            stream.expires_after(std::chrono::milliseconds(config.helloTimeoutMs));
        }
        beast::error_code ec;
        co_await http::async_read(stream, buffer, parser, net::redirect_error(net::use_awaitable, ec));
        if (ec) {
            JsonLog::Write(LogSeverity::Debug, "http_read_failed", {{"error", ec.message()}});
            co_return;
        }
        http::request<http::string_body> req = parser.release();
        if (!websocket::is_upgrade(req)) {
            co_await ServeHttp(stream, req);
            co_return;
        }
        if (req.target() != "/") {
            co_await Respond(stream, req.version(), http::status::not_found, "WebSocket connections go to /\n");
            co_return;
        }
        if (overLimit || stopping) {
            logic.CountRefusal(stopping ? protocol::refusal::kShutdown : protocol::refusal::kServerFull);
            JsonLog::WriteLimited(LogSeverity::Info, "connection_refused",
                                  {{"code", protocol::refusal::kServerFull}, {"open", open}, {"how", "HTTP 503"}});
            co_await Respond(stream, req.version(), http::status::service_unavailable,
                             std::string(stopping ? protocol::refusal::kShutdown : protocol::refusal::kServerFull) + "\n");
            co_return;
        }
        stream.expires_never();
        websocket::stream<tcp::socket> ws(stream.release_socket());
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = std::chrono::milliseconds(config.helloTimeoutMs);
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        ws.set_option(timeouts);
        ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& r) { r.set(http::field::server, "swingshot-rooms"); }));
        co_await ws.async_accept(req, net::redirect_error(net::use_awaitable, ec));
        if (ec) {
            JsonLog::Write(LogSeverity::Debug, "websocket_handshake_failed", {{"error", ec.message()}});
            co_return;
        }
        pendingGuard.Release();
        if (stopping) co_return;
        const SessionId id = nextId++;
        auto c = std::make_shared<Connection>(id, std::move(ws.next_layer()), std::move(slot), Seconds());
        c->frameTokens = config.rateBurst;
        c->frameRefill = Seconds();
        c->socket.non_blocking(true, ec);
        connections.emplace(id, c);
        logic.OnOpen(id);
        // Frames the client sent right behind its request are already in the HTTP buffer.
        std::string early = beast::buffers_to_string(buffer.data());
        if (!early.empty()) ParseFrames(c, early.data(), early.size());
        // The hello may have arrived before this connection waited for data: look once first.
        if (!c->dead && ReadAvailable(c) && !c->dead) WaitReadable(c);
    }

    void ScheduleTick() {
        ticker.expires_after(std::chrono::milliseconds(100));
        ticker.async_wait([this](beast::error_code ec) {
            if (ec) return;
            logic.Tick();
            const double now = Seconds();
            if (now - lastSweep >= kSweepSeconds) {
                lastSweep = now;
                Sweep();
            }
            if (stopping && (connections.empty() || now > stopDeadline)) {
                io.stop();
                return;
            }
            ScheduleTick();
        });
    }

    void BeginStop(const char* why) {
        if (stopping) return;
        stopping = true;
        JsonLog::Write(LogSeverity::Info, "shutting_down",
                       {{"reason", why}, {"connections", connections.size()}, {"rooms", logic.roomCount()}});
        beast::error_code ec;
        acceptor.close(ec);
        acceptPause.cancel();
        while (!pending.empty()) {
            Pending p = pending.front();
            pending.pop_front();
            *p.evicted = true;
            p.stream->close();
        }
        logic.Shutdown();
        stopDeadline = Seconds() + 1.5;
    }

    ServerConfig config;
    std::chrono::steady_clock::time_point start;
    net::io_context io{1};
    RoomServer logic;
    tcp::acceptor acceptor;
    net::steady_timer acceptPause;
    net::steady_timer ticker;
    net::signal_set signals;
    std::unordered_map<SessionId, ConnectionPtr> connections;
    std::list<Pending> pending;
    std::vector<ConnectionPtr> dirty;
    bool flushPosted = false;
    std::vector<char> readBuffer;
    /// Sockets open from accept to close, and the most that may be (see WsServer::connectionLimit).
    size_t open = 0;
    size_t limit = 0;
    int spare = -1;
    size_t closedSinceTrim = 0;
    double lastSweep = 0;
    SessionId nextId = 1;
    bool stopping = false;
    double stopDeadline = 0;
};

namespace {

/// Raises the soft descriptor limit as far as the hard one allows and returns the connection
/// limit it leaves room for; a configured limit above that is an error.
ServerConfig WithConnectionLimit(ServerConfig config) {
    rlimit rl{};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0) throw std::runtime_error("cannot read the descriptor limit");
    if (rl.rlim_cur < rl.rlim_max) {
        rlimit raised = rl;
        raised.rlim_cur = rl.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) rl = raised;
    }
    const size_t descriptors = rl.rlim_cur == RLIM_INFINITY ? size_t(1) << 20 : static_cast<size_t>(rl.rlim_cur);
    const size_t overhead = kReservedDescriptors + kOverflowSlots;
    if (descriptors <= overhead + 1) {
        throw std::runtime_error("the descriptor limit of " + std::to_string(descriptors) + " leaves no room for clients");
    }
    const size_t safe = descriptors - overhead;
    if (config.maxConnections == 0) {
        config.maxConnections = safe;
    } else if (config.maxConnections > safe) {
        throw std::runtime_error("--max-connections " + std::to_string(config.maxConnections) +
                                 " is more than the descriptor limit of " + std::to_string(descriptors) +
                                 " allows (at most " + std::to_string(safe) + ")");
    }
    return config;
}

}  // namespace

WsServer::WsServer(ServerConfig config) : impl_(std::make_unique<Impl>(WithConnectionLimit(std::move(config)))) {
    impl_->limit = impl_->config.maxConnections;
}

WsServer::~WsServer() = default;

size_t WsServer::connectionLimit() const { return impl_->limit; }

uint16_t WsServer::Listen() {
    Impl& s = *impl_;
    beast::error_code ec;
    const net::ip::address addr = net::ip::make_address(s.config.bindAddress, ec);
    if (ec) throw std::runtime_error("bad bind address '" + s.config.bindAddress + "': " + ec.message());
    const tcp::endpoint ep(addr, s.config.port);
    s.acceptor.open(ep.protocol(), ec);
    if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) s.acceptor.bind(ep, ec);
    if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
    // The spare-descriptor shedding accepts by hand and must never block.
    if (!ec) s.acceptor.native_non_blocking(true, ec);
    if (ec) {
        throw std::runtime_error("cannot listen on " + s.config.bindAddress + ":" + std::to_string(s.config.port) +
                                 ": " + ec.message());
    }
    const uint16_t port = s.acceptor.local_endpoint().port();
    if (!s.config.redisAddress.empty()) {
        RegionNodeSettings node;
        node.redisAddress = s.config.redisAddress;
        node.region = s.config.region;
        node.advertisedAddress = s.config.advertisedAddress.empty()
                                     ? s.config.bindAddress + ":" + std::to_string(port)
                                     : s.config.advertisedAddress;
        node.nodeId = s.config.nodeId.empty() ? node.advertisedAddress : s.config.nodeId;
        node.leaseMs = s.config.nodeLeaseMs;
        std::string id = node.nodeId;
        RegionTicket tickets(ReadRegionSecret(s.config.regionSecretFile));
        s.logic.JoinRegion(std::make_unique<RedisDirectory>(std::move(node)), std::move(tickets), std::move(id));
    }
    return port;
}

void WsServer::Run(bool handleSignals) {
    Impl& s = *impl_;
    if (handleSignals) {
        s.signals.add(SIGINT);
        s.signals.add(SIGTERM);
        s.signals.async_wait([&s](beast::error_code ec, int sig) {
            if (!ec) s.BeginStop(sig == SIGINT ? "SIGINT" : "SIGTERM");
        });
    }
    s.AcceptNext();
    s.ScheduleTick();
    s.io.run();
    JsonLog::Write(LogSeverity::Info, "stopped", {{"connections_total", s.logic.metrics().connectionsTotal}});
}

void WsServer::Stop() {
    net::post(impl_->io, [this] { impl_->BeginStop("stop requested"); });
}

RoomServer& WsServer::logic() { return impl_->logic; }

}  // namespace rooms
