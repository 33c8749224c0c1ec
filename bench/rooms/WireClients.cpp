/*
 * Drives a set of WebSocket clients over loopback from one thread, to load room servers and time
 * joins and round trips. The phases build on each other: JoinAll sends only for clients ConnectAll
 * brought to Ready, and Traffic sends only for those in a room. Each phase pumps Wait, which hands
 * ready sockets to OnWritable and OnReadable; received bytes then pass through ParseUpgrade or
 * ParseFrames to OnMessage, which moves the client's phase and the counters the phases wait on.
 * Outgoing messages go through SendFrame to Write, which queues what the kernel does not take.
 */
#include "WireClients.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>
#include <queue>
#include <random>
#include <stdexcept>
#include <thread>
#include <variant>

#include "protocol/Codec.h"
#include "protocol/Limits.h"

namespace roomsload {

namespace {

using SteadyClock = std::chrono::steady_clock;
// Zero point of both clocks here, so times taken by different clients can be subtracted from each
// other.
const SteadyClock::time_point kEpoch = SteadyClock::now();

// WebSocket opcodes, the low four bits of a frame's first byte.
constexpr uint8_t kText = 1, kClose = 8, kPing = 9, kPong = 10;
/// Connections opened at once, so the server's listen backlog never overflows.
constexpr size_t kConnectBatch = 200;
constexpr int32_t kObject = 1;
constexpr int kEventsPerWait = 256;
/// What every remote call from the server starts with; its first argument is the sender's clock.
constexpr std::string_view kRpcPrefix = R"({"t":"rpc","from":)";
constexpr std::string_view kFirstIntArg = R"("args":[["i",)";

int32_t MicrosNow() {
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - kEpoch).count());
}

// Packs the index into the low 32 bits and the generation into the high 32, so index 5 with
// generation 2 gives 0x0000000200000005. Wait unpacks it to tell a live socket's event from one of
// a socket since replaced.
uint64_t Tag(size_t index, uint32_t generation) { return (uint64_t{generation} << 32) | index; }

// Parsing stops at the first character that is not part of the number, so the text after it does
// not matter. Gives nullopt when no number starts at `pos` or it does not fit 64 bits; `pos` must
// not exceed the text's size.
std::optional<int64_t> IntAt(std::string_view text, size_t pos) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), v);
    if (ec != std::errc()) return std::nullopt;
    return v;
}

}  // namespace

// Opens no connections yet, only the epoll. The 64 KiB buffer is shared by all clients, which
// works because OnReadable copies each read into the client's own `in` before the next one.
WireClients::WireClients(std::vector<int> ports, int first, int count, std::chrono::microseconds tick)
    : tick_(tick), ports_(std::move(ports)), first_(first), clients_(static_cast<size_t>(count)), buffer_(64 * 1024) {
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0) throw std::runtime_error("epoll_create1 failed");
}

WireClients::~WireClients() {
    for (Client& c : clients_) CloseSocket(c);
    ::close(epoll_);
}

double WireClients::Now() { return std::chrono::duration<double>(SteadyClock::now() - kEpoch).count(); }

// ---- sockets ----------------------------------------------------------------------------------

void WireClients::Open(size_t i, int port) {
    Client& c = clients_[i];
    // Open serves both the first connection and a redirect, so an earlier socket and its half-read
    // or unsent bytes must go first. The ticket is left alone, since a redirect needs it on the
    // new connection.
    CloseSocket(c);
    c.port = port;
    c.in.clear();
    c.out.clear();
    // Events already fetched for the old socket carry the old number, and Wait drops them.
    ++c.generation;
    c.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (c.fd < 0) return Fail(c, std::string("socket: ") + std::strerror(errno));
    // Without this the kernel may hold back small frames to merge them, which would show up in the
    // measured round trips.
    const int one = 1;
    ::setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A non-blocking connect normally reports EINPROGRESS; its real outcome arrives later as
    // writability and is read in OnWritable.
    if (::connect(c.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        return Fail(c, std::string("connect: ") + std::strerror(errno));
    }
    c.phase = Phase::Connecting;
    // Must match the EPOLLOUT registered below, because WatchWrites skips the system call when the
    // flag already has the wanted value.
    c.wantsWrite = true;
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLOUT;
    ev.data.u64 = Tag(i, c.generation);
    if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &ev) != 0) Fail(c, "epoll_ctl add failed");
}

void WireClients::CloseSocket(Client& c) {
    if (c.fd < 0) return;
    ::close(c.fd);
    c.fd = -1;
}

// Counts a client once however many errors follow, and keeps only the first cause of the whole
// set. The phase waits add `failed_` to their progress, so a dead client does not hold them until
// the timeout.
void WireClients::Fail(Client& c, const std::string& why) {
    if (c.phase == Phase::Failed) return;
    c.phase = Phase::Failed;
    ++failed_;
    CloseSocket(c);
    if (error_.empty()) error_ = why;
}

void WireClients::WatchWrites(Client& c, bool on) {
    if (c.wantsWrite == on || c.fd < 0) return;
    c.wantsWrite = on;
    epoll_event ev{};
    ev.events = EPOLLIN | (on ? EPOLLOUT : 0u);
    // The index comes from the client's place in the vector, so `c` must be an element of
    // `clients_`, never a copy.
    ev.data.u64 = Tag(static_cast<size_t>(&c - clients_.data()), c.generation);
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
}

void WireClients::Write(Client& c, std::string_view bytes) {
    if (c.fd < 0) return;
    // Sends directly only when nothing is queued; otherwise new bytes would overtake older ones
    // and break the framing. If the kernel takes 40 of 100 bytes, the other 60 are queued and
    // OnWritable sends them.
    if (c.out.empty()) {
        const ssize_t n = ::send(c.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Fail(c, std::string("send: ") + std::strerror(errno));
        const size_t done = n > 0 ? static_cast<size_t>(n) : 0;
        if (done == bytes.size()) return;
        bytes.remove_prefix(done);
    }
    c.out.append(bytes);
    WatchWrites(c, true);
}

void WireClients::SendFrame(Client& c, uint8_t opcode, std::string_view payload) {
    // Client frames must be masked; the key changes nothing the server measures, so it is fixed.
    static constexpr unsigned char kMask[4] = {0x37, 0xfa, 0x21, 0x3d};
    // The 16 spare bytes cover the longest header written here: 2 bytes, 2 of extended length and
    // 4 of mask.
    char frame[16 + protocol::kMaxClientMessageBytes];
    if (payload.size() > protocol::kMaxClientMessageBytes) throw std::logic_error("client message too large");
    size_t n = 0;
    frame[n++] = static_cast<char>(0x80 | opcode);
    // The top bit of the second byte marks the frame as masked. Lengths under 126 fit beside it;
    // longer ones put 126 there and two big-endian bytes after, so 300 becomes 126, 0x01, 0x2C. No
    // 64-bit form is written, so a payload must stay within 65535 bytes.
    if (payload.size() < 126) {
        frame[n++] = static_cast<char>(0x80 | payload.size());
    } else {
        frame[n++] = static_cast<char>(0x80 | 126);
        frame[n++] = static_cast<char>(payload.size() >> 8);
        frame[n++] = static_cast<char>(payload.size() & 0xFF);
    }
    std::memcpy(frame + n, kMask, 4);
    n += 4;
    for (size_t k = 0; k < payload.size(); ++k) frame[n + k] = static_cast<char>(payload[k] ^ kMask[k & 3]);
    Write(c, std::string_view(frame, n + payload.size()));
}

void WireClients::SendText(Client& c, std::string_view text) { SendFrame(c, kText, text); }

// ---- the loop ---------------------------------------------------------------------------------

int WireClients::Wait(int timeoutMs) {
    epoll_event events[kEventsPerWait];
    // A timeout of 0 only polls. On an error `n` is negative and the loop below does not run.
    const int n = ::epoll_wait(epoll_, events, kEventsPerWait, timeoutMs);
    for (int e = 0; e < n; ++e) {
        const size_t i = events[e].data.u64 & 0xFFFFFFFFu;
        const auto generation = static_cast<uint32_t>(events[e].data.u64 >> 32);
        // A redirect may have replaced the socket earlier in this batch.
        if (clients_[i].generation != generation || clients_[i].fd < 0) continue;
        if (events[e].events & EPOLLOUT) OnWritable(i);
        // OnWritable may have failed the client and closed its socket, so check again before
        // reading.
        if (clients_[i].generation != generation || clients_[i].fd < 0) continue;
        // Errors and hang-ups go to the read path too, where recv yields the cause to report.
        if (events[e].events & (EPOLLIN | EPOLLERR | EPOLLHUP)) OnReadable(i);
    }
    return n;
}

void WireClients::OnWritable(size_t i) {
    Client& c = clients_[i];
    if (c.phase == Phase::Connecting) {
        // SO_ERROR holds the outcome of the connect begun in Open; 0 means it succeeded.
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) return Fail(c, std::string("connect: ") + std::strerror(err));
        c.phase = Phase::Upgrading;
        // Has to come before Write, which turns the watch back on if part of the request stays
        // queued.
        WatchWrites(c, false);
        const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(c.port) +
                                    "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        return Write(c, request);
    }
    // Sends until the queue is empty or the kernel is full. In the second case the watch stays on,
    // so the next writable event continues here.
    while (!c.out.empty()) {
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n < 0) return Fail(c, std::string("send: ") + std::strerror(errno));
        c.out.erase(0, static_cast<size_t>(n));
    }
    WatchWrites(c, false);
}

void WireClients::OnReadable(size_t i) {
    for (;;) {
        Client& c = clients_[i];
        const ssize_t n = ::recv(c.fd, buffer_.data(), buffer_.size(), 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // A read of 0 bytes means the peer closed the connection, which counts as a failure in
        // every phase.
        if (n <= 0) return Fail(c, n == 0 ? "the server closed the connection" : std::string("recv: ") + std::strerror(errno));
        c.in.append(buffer_.data(), static_cast<size_t>(n));
        if (c.phase == Phase::Upgrading && !ParseUpgrade(c)) return;
        // Not an else: ParseUpgrade may just have moved the phase on, and frames that arrived
        // behind the HTTP reply are handled in this same pass.
        if (c.phase != Phase::Upgrading && !ParseFrames(i)) return;
        // A short read means the socket was drained, which saves a further recv. The epoll is
        // level-triggered, so bytes that arrive later raise a new event.
        if (static_cast<size_t>(n) < buffer_.size()) return;
    }
}

bool WireClients::ParseUpgrade(Client& c) {
    const size_t end = c.in.find("\r\n\r\n");
    // The reply is still incomplete, which is no failure: the phase stays Upgrading and the next
    // read tries again.
    if (end == std::string::npos) return true;
    if (c.in.compare(0, 12, "HTTP/1.1 101") != 0) {
        Fail(c, "upgrade refused: " + c.in.substr(0, c.in.find('\r')));
        return false;
    }
    // Removes only the HTTP header, since the first frames may already follow it in the buffer.
    c.in.erase(0, end + 4);
    c.phase = Phase::Welcoming;
    protocol::Hello hello;
    hello.protocolVersion = protocol::kProtocolVersion;
    hello.appId = "swingshot";
    hello.gameVersion = "1.0";
    // Numbered across sets: with `first_` at 200, the client at index 5 is load205.
    hello.nickname = "load" + std::to_string(first_ + (&c - clients_.data()));
    SendText(c, protocol::Encode(protocol::ClientMessage{hello}));
    return true;
}

bool WireClients::ParseFrames(size_t i) {
    Client& c = clients_[i];
    const uint32_t generation = c.generation;
    size_t pos = 0;
    // `pos` moves over complete frames only, and the breaks below leave a partial one in `c.in`
    // for the next read to finish.
    while (c.in.size() - pos >= 2) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.in.data() + pos);
        const uint8_t opcode = p[0] & 0x0F;
        size_t header = 2;
        uint64_t length = p[1] & 0x7F;
        if (length == 126) {
            if (c.in.size() - pos < 4) break;
            length = (uint64_t{p[2]} << 8) | p[3];
            header = 4;
        } else if (length == 127) {
            if (c.in.size() - pos < 10) break;
            length = 0;
            for (int k = 0; k < 8; ++k) length = (length << 8) | p[2 + k];
            header = 10;
        }
        // A 300-byte payload needs 304 bytes here, 4 of them header; with fewer, wait for more.
        if (c.in.size() - pos < header + length) break;
        // A view into `c.in`, so it is valid only until that buffer changes.
        const std::string_view payload(c.in.data() + pos + header, length);
        pos += header + length;
        if (opcode == kText) {
            // The server joins the messages of one loop turn into one frame, one per line.
            std::string_view rest = payload;
            while (!rest.empty()) {
                const size_t nl = rest.find('\n');
                OnMessage(i, rest.substr(0, nl));
                // A redirect replaces the socket and its buffer: what followed is gone with it.
                if (clients_[i].generation != generation || c.fd < 0) return false;
                if (nl == std::string_view::npos) break;
                rest.remove_prefix(nl + 1);
            }
        } else if (opcode == kPing) {
            // A pong must carry the ping's payload back.
            SendFrame(c, kPong, payload);
        } else if (opcode == kClose) {
            // A close payload starts with a two-byte status code, then the reason. The min keeps
            // substr in range when the payload is shorter than that.
            Fail(c, "the server closed the connection: " + std::string(payload.substr(std::min<size_t>(2, payload.size()))));
            return false;
        }
    }
    c.in.erase(0, pos);
    return c.fd >= 0;
}

// ---- messages ---------------------------------------------------------------------------------

void WireClients::OnMessage(size_t i, std::string_view text) {
    Client& c = clients_[i];
    // Remote calls are the bulk of the traffic, so they are picked out by prefix before the
    // costlier decode.
    if (text.starts_with(kRpcPrefix)) return OnRemoteCall(c, text);
    protocol::Decoded<protocol::ServerMessage> d = protocol::DecodeServerMessage(text);
    if (!d.ok()) return Fail(c, "bad message from the server: " + d.error);
    std::visit(
        [&](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, protocol::Welcome>) {
                // A ticket is present only after a redirect. That second welcome is not counted,
                // so `welcomed_` rises once per client, and the phase goes from Welcoming straight
                // to InRoom when Joined arrives.
                if (!c.ticket.empty()) {
                    // Redirected: the ticket takes the seat reserved on this node.
                    SendText(c, protocol::Encode(protocol::ClientMessage{protocol::PresentTicket{c.ticket}}));
                    c.ticket.clear();
                } else {
                    c.phase = Phase::Ready;
                    ++welcomed_;
                }
            } else if constexpr (std::is_same_v<T, protocol::Redirect>) {
                // Only the port is used, as Open always connects to loopback: an address ending in
                // ":7001" gives 7001.
                const size_t colon = m.address.rfind(':');
                const auto port = colon == std::string::npos ? std::nullopt : IntAt(m.address, colon + 1);
                if (!port) return Fail(c, "bad redirect address " + m.address);
                // Stored before Open, which closes this socket and clears the buffer that `text`
                // points into.
                c.ticket = m.ticket;
                Open(i, static_cast<int>(*port));
            } else if constexpr (std::is_same_v<T, protocol::Refused>) {
                Fail(c, "refused: " + m.code + ": " + m.message);
            } else if constexpr (std::is_same_v<T, protocol::Failed>) {
                Fail(c, m.op + " failed: " + m.message);
            } else if constexpr (std::is_same_v<T, protocol::Joined>) {
                c.actor = m.you;
                c.players = static_cast<int>(std::count_if(m.players.begin(), m.players.end(),
                                                           [](const protocol::PlayerInfo& p) { return !p.inactive; }));
                c.phase = Phase::InRoom;
                // Measured from the JoinRandom request, so it includes any redirect and second
                // handshake.
                c.joinLatency = (Now() - c.joinRequested) * 1000;
                // The second player to arrive is seated at once. The first joins with a count of 1
                // and is seated by the PlayerEntered that follows.
                if (c.players >= 2) ++seated_;
            } else if constexpr (std::is_same_v<T, protocol::PlayerEntered>) {
                // Only the step from 1 to 2 counts, so a further player does not seat this client
                // twice.
                if (c.phase == Phase::InRoom && ++c.players == 2) ++seated_;
            } else if constexpr (std::is_same_v<T, protocol::PlayerLeft>) {
                // Compares the count before the decrement, so only the step from 2 to 1 takes the
                // seat away.
                if (c.phase == Phase::InRoom && c.players-- == 2) --seated_;
            }
        },
        *d.message);
}

void WireClients::OnRemoteCall(Client& c, std::string_view text) {
    ++received_;
    const auto from = IntAt(text, kRpcPrefix.size());
    // Calls from other players count as received, but only the client's own, come back from the
    // server, give a round trip.
    if (!from || *from != c.actor) return;
    const size_t args = text.find(kFirstIntArg);
    if (args == std::string_view::npos) return;
    if (const auto sentAt = IntAt(text, args + kFirstIntArg.size())) {
        // Microseconds to milliseconds: sent at 1000000 and read at 1002500 gives 2.5.
        rtts_.push_back(static_cast<float>(MicrosNow() - static_cast<int32_t>(*sentAt)) / 1000.0f);
    }
}

// ---- phases -----------------------------------------------------------------------------------

bool WireClients::ConnectAll(double seconds) {
    // One deadline for all batches, not one for each.
    const double end = Now() + seconds;
    for (size_t b = 0; b < clients_.size(); b += kConnectBatch) {
        const size_t last = std::min(clients_.size(), b + kConnectBatch);
        // Client 205 of the whole load with three ports starts at ports_[1]. `ports_` must not be
        // empty.
        for (size_t i = b; i < last; ++i) Open(i, ports_[static_cast<size_t>(first_ + static_cast<int>(i)) % ports_.size()]);
        // The counters are cumulative, so they are compared with `last`: 450 clients wait at 200,
        // 400 and 450.
        WaitUntil([&] { return welcomed_ + failed_ >= last; }, end - Now());
    }
    return welcomed_ == clients_.size();
}

// The condition never holds, so this pumps the sockets for the whole time and pings get their
// pongs.
void WireClients::Idle(double seconds) { WaitUntil([] { return false; }, seconds); }

bool WireClients::JoinAll(double seconds) {
    const std::string join = protocol::Encode(protocol::ClientMessage{protocol::JoinRandom{2}});
    for (Client& c : clients_) {
        if (c.phase != Phase::Ready) continue;
        c.phase = Phase::Joining;
        c.joinRequested = Now();
        SendText(c, join);
    }
    // Failures end the wait early, but the second test still makes the result false.
    return WaitUntil([&] { return seated_ + failed_ >= clients_.size(); }, seconds) && seated_ == clients_.size();
}

void WireClients::Traffic(double rate, double seconds) {
    using Due = std::pair<double, size_t>;
    // A min-heap on the due time: the client whose call is due first is on top.
    std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
    // Seeded by the client count, so runs of the same size draw the same phases. `rate` must be
    // above zero.
    std::mt19937 rng(static_cast<unsigned>(clients_.size()));
    std::uniform_real_distribution<double> phase(0, 1.0 / rate);
    const double begin = Now();
    for (size_t i = 0; i < clients_.size(); ++i) due.emplace(begin + phase(rng), i);
    const double end = begin + seconds;
    std::vector<uint32_t> counts(clients_.size(), 0);
    std::string text;
    // The loop runs on a fixed tick instead of waking for every arrival: each turn sends what is
    // due and reads everything that arrived, then sleeps to the next tick. Waking per message cost
    // the generator (and the nodes, woken by each lone send) more than the messages themselves.
    // A reply waits at most one tick to be read, the same for any number of nodes.
    for (auto tick = SteadyClock::now(); Now() < end; tick += tick_) {
        lateTicks_.push_back(std::chrono::duration<float, std::milli>(SteadyClock::now() - tick).count());
        // Read once per turn, so calls that fall due while this turn is sending wait for the next
        // tick.
        const double now = Now();
        while (!due.empty() && due.top().first <= now) {
            auto [t, i] = due.top();
            due.pop();
            Client& c = clients_[i];
            // A client outside a room sends nothing but keeps its place in the schedule.
            if (c.phase == Phase::InRoom) {
                // The same message the game's client sends for RemoteCall(kObject, "Load", All, {clock, n}).
                text.clear();
                text += R"({"t":"rpc","obj":)";
                text += std::to_string(kObject);
                text += R"(,"method":"Load","others":false,"args":[["i",)";
                text += std::to_string(MicrosNow());
                text += R"(],["i",)";
                text += std::to_string(counts[i]++);
                text += "]]}";
                SendText(c, text);
                ++sent_;
            }
            // Counted from the due time, not from now, so lateness does not lower the rate: at 10
            // per second, a call due at 1.00 and sent at 1.03 is followed by one due at 1.10.
            due.emplace(t + 1.0 / rate, i);
        }
        // A full batch means more sockets may be ready, so poll again without blocking until one
        // comes back short.
        while (Wait(0) == kEventsPerWait) {
        }
        // Sleeps to an absolute time, so the work done in a turn does not stretch the period.
        // After an overrun it returns at once.
        std::this_thread::sleep_until(tick + tick_);
    }
}

std::vector<float> WireClients::JoinLatencies() const {
    std::vector<float> out;
    for (const Client& c : clients_) {
        // The initial -1 marks a client that never reached a room.
        if (c.joinLatency >= 0) out.push_back(static_cast<float>(c.joinLatency));
    }
    return out;
}


}  // namespace roomsload
