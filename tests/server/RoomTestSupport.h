/*
 * Runs the server as a child process and drives it from the test's own loop. RoomServerTest::SetUp
 * starts ServerProcess, which learns its port from the server's log, and then creates the one
 * reactor that engine clients and raw clients share. A test sends something and then calls
 * PumpUntil or PumpFor, which run the reactor and poll each engine client, so that results land in
 * a Recorder or in RawClient's message list. RawSocket, HttpGet and Metric stay outside that loop
 * and block on their own sockets. Clients are destroyed before the reactor and the server they
 * use.
 */
#pragma once
// Shared fixtures of the room server tests: a real swingshot-rooms process on 127.0.0.1, engine
// network clients that record their notifications, and raw WebSocket clients that speak the wire
// protocol directly (to send what a well-behaved client never would).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>
#include <fcntl.h>
#include <poll.h>
#include <netinet/tcp.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/RoomServiceListener.h"
#include "engine/netclient/NetworkRoomService.h"
#include "engine/netclient/WsClient.h"

// POSIX leaves this declaration to the program. Spawn copies the list so that a child inherits the
// test's environment.
extern char** environ;

namespace room_tests {

using Clock = std::chrono::steady_clock;

/// A free TCP port on 127.0.0.1 (free when asked; the caller binds it soon after).
inline int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port stays 0, which makes the kernel choose a free one at bind. getsockname then writes
    // the chosen port back into the same structure.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

/// A swingshot-rooms child process on 127.0.0.1 and a free port; stopped with SIGTERM when it dies.
class ServerProcess {
public:
    /// `wrapper` runs before the server (e.g. prlimit with a descriptor limit).
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, std::vector<std::string> wrapper = {}) {
        // Process id plus counter keep log names apart, both between test programs running at once
        // and between servers in one program: process 4711 gets names ending in 4711-1.log, then
        // 4711-2.log.
        static int counter = 0;
        logPath_ = "/tmp/swingshot-rooms-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".log";
        // The wrapper's words come first, so its program is what gets started, and the server's
        // command line follows as its arguments.
        std::vector<std::string> args = wrapper;
        // Port 0 lets the server pick its own port, which avoids a race for a number chosen in
        // advance. The log level must let the "listening" event through, because the port is read
        // from it.
        for (const std::string& a : {std::string(SWINGSHOT_BINARY_DIR "/server/swingshot-rooms"), std::string("--bind"),
                                     std::string("127.0.0.1"), std::string("--port"), std::string("0"),
                                     std::string("--log-level"), std::string("info")}) {
            args.push_back(a);
        }
        for (auto& a : extraArgs) args.push_back(a);
        pid_ = Spawn(args, logPath_);
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline && port_ == 0) {
            // The log is opened and read from its start on each round, 20 ms apart, until the
            // event appears or ten seconds have passed.
            std::ifstream in(logPath_);
            std::string line;
            while (std::getline(in, line)) {
                // With exceptions turned off, a line that is not JSON, or is only half written,
                // comes back as discarded. A half-written one is read again in full on the next
                // round.
                auto j = nlohmann::json::parse(line, nullptr, false);
                if (!j.is_discarded() && j.value("event", "") == "listening") port_ = j["port"].get<int>();
            }
            if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (port_ == 0) throw std::runtime_error("swingshot-rooms did not start; log: " + Log());
    }
    ~ServerProcess() {
        // A test may already have called Stop, which leaves -1 here. The guard matters because
        // kill with -1 addresses every process the user may signal.
        if (pid_ > 0) Stop(std::chrono::seconds(5));
        // The log disappears with this object, so its text has to be fetched through Log() before
        // then.
        std::remove(logPath_.c_str());
    }

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    pid_t pid() const { return pid_; }
    std::string Log() const {
        std::ifstream in(logPath_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    /// SIGTERM, then waits; returns the exit status (or -1 when it had to be killed).
    int Stop(std::chrono::milliseconds grace) {
        ::kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + grace;
        int status = 0;
        while (Clock::now() < deadline) {
            // WNOHANG makes waitpid return 0 while the child still runs, so the loop can watch the
            // deadline. Getting the pid back means the child has been reaped.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // The number may be reused by the system once the child is reaped, so it is
                // forgotten at once.
                pid_ = -1;
                // A child that ended by a signal has no exit status and also reports -1.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return -1;
    }

    static pid_t Spawn(const std::vector<std::string>& args, const std::string& stderrPath,
                       const std::string& stdoutPath = "/dev/null", std::vector<std::string> env = {}) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // These opens happen in the child, as its descriptors 1 and 2. O_TRUNC empties a file left
        // over under the same name.
        posix_spawn_file_actions_addopen(&fa, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        // The pointers borrow the strings in `args`, which outlive the call. The cast is needed
        // because posix_spawn takes non-const pointers.
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The strings are all stored before a pointer to one is taken below: growing the vector
        // moves them, which would leave earlier pointers dangling.
        std::vector<std::string> envStore;
        for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
        for (auto& e : env) envStore.push_back(e);
        std::vector<char*> envp;
        for (auto& e : envStore) envp.push_back(const_cast<char*>(e.c_str()));
        // Like argv, the environment list has to end with a null pointer.
        envp.push_back(nullptr);
        pid_t pid = 0;
        // posix_spawn does not search PATH, so the first argument must be a path to the program.
        // Errors come back as the return value.
        const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) throw std::runtime_error(std::string("cannot start ") + argv[0]);
        return pid;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string logPath_;
};

/// One plain HTTP GET on 127.0.0.1; returns the whole response (status line, headers, body).
inline std::string HttpGet(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A refused connection gives an empty response, which Metric in turn reports as -1.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return "";
    }
    // "Connection: close" is what ends the read loop below: the server closes after the response
    // and read returns 0. The body length is never parsed.
    const std::string req = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    (void)!::write(fd, req.data(), req.size());
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

/// The value of one /metrics line, or -1.
inline long Metric(int port, const std::string& name) {
    std::istringstream in(HttpGet(port, "/metrics"));
    std::string line;
    while (std::getline(in, line)) {
        // The space after the name forces a whole-name match at the start of the line: for
        // "rooms", the line "rooms 3" gives 3, while "rooms_total 5" is passed over.
        if (line.rfind(name + " ", 0) == 0) return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

/// Raises this process's soft descriptor limit to `wanted` (or the hard limit); returns what it got.
inline size_t RaiseDescriptorLimit(size_t wanted) {
    rlimit rl{};
    ::getrlimit(RLIMIT_NOFILE, &rl);
    if (rl.rlim_cur < wanted) {
        // The soft limit may go up to the hard limit without privileges: with 20000 wanted and a
        // hard limit of 4096, this asks for 4096. A limit that is already high enough is left
        // alone.
        rl.rlim_cur = std::min<rlim_t>(wanted, rl.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &rl);
        ::getrlimit(RLIMIT_NOFILE, &rl);
    }
    // The limit was read again after the change, so a refused change shows as the old value and
    // the caller can scale its test to it.
    return static_cast<size_t>(rl.rlim_cur);
}

/// A blocking TCP socket to 127.0.0.1 that speaks WebSocket frame by frame, to send what no
/// WebSocket library would (floods of control frames, empty fragments, odd upgrade paths).
class RawSocket {
public:
    RawSocket() = default;
    // The source is left with -1, so its destructor does not close the descriptor that now belongs
    // here.
    RawSocket(RawSocket&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    RawSocket& operator=(RawSocket&& o) noexcept {
        // The descriptor held before moves into `o` and is closed when `o` is destroyed.
        std::swap(fd_, o.fd_);
        return *this;
    }
    ~RawSocket() {
        if (fd_ >= 0) ::close(fd_);
    }

    /// False when the connection cannot be made.
    bool Connect(int port) {
        // Close-on-exec keeps the socket out of child processes. An inherited copy would hold the
        // connection open after this object closed its own.
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Turns off Nagle's delay, so that small frames go out as they are written instead of
        // being held back and merged.
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    bool SendBytes(std::string_view bytes) {
        while (!bytes.empty()) {
            // send may take only part of the bytes, so the rest is retried. MSG_NOSIGNAL turns a
            // write to a closed peer into an error return, where SIGPIPE would end the test
            // program.
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    /// Sends the upgrade request for `path` and returns the response's status code (0: none).
    int Upgrade(const std::string& path = "/", int timeoutMs = 3000) {
        SendBytes("GET " + path +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        std::string head;
        // The header may arrive in pieces, so reading goes on until its blank line. The timeout
        // applies to each read, not to the whole wait.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const std::string more = Receive(timeoutMs);
            if (more.empty()) break;
            head += more;
        }
        // The prefix "HTTP/1.1 " is 9 characters and the code 3 more, hence the minimum of 12:
        // "HTTP/1.1 101 ..." yields 101.
        if (head.rfind("HTTP/1.1 ", 0) != 0 || head.size() < 12) return 0;
        return std::stoi(head.substr(9, 3));
    }
    /// One masked frame.
    bool SendFrame(uint8_t opcode, std::string_view payload, bool fin = true) {
        std::string f;
        // The top bit marks the last fragment: a whole text frame starts with 0x81, and the same
        // opcode with `fin` false starts with 0x01.
        f += static_cast<char>((fin ? 0x80 : 0) | opcode);
        // The top bit of the length byte says the frame is masked. 5 bytes give 0x85, while 300
        // bytes give 0xFE, 0x01, 0x2C. The payload must stay within 65535 bytes, the most that two
        // length bytes can express.
        if (payload.size() < 126) {
            f += static_cast<char>(0x80 | payload.size());
        } else {
            f += static_cast<char>(0x80 | 126);
            f += static_cast<char>(payload.size() >> 8);
            f += static_cast<char>(payload.size() & 0xFF);
        }
        // WebSocket requires frames from a client to be masked, but the key may be constant here.
        // The key goes out before the payload so the server can undo the XOR.
        const char mask[4] = {0x11, 0x22, 0x33, 0x44};
        f.append(mask, 4);
        for (size_t i = 0; i < payload.size(); ++i) f += static_cast<char>(payload[i] ^ mask[i & 3]);
        return SendBytes(f);
    }
    bool SendText(std::string_view text) { return SendFrame(1, text); }
    /// What arrives within `timeoutMs` (empty on timeout or when the peer closed).
    std::string Receive(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        // A timeout returns empty without touching `closed_`. This is how WaitClosed tells silence
        // from a closed peer, since both give an empty string.
        if (::poll(&p, 1, timeoutMs) <= 0) return "";
        char buf[65536];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) {
            closed_ = true;
            return "";
        }
        return std::string(buf, static_cast<size_t>(n));
    }
    /// Reads until the peer closes or `timeoutMs` passes; true when it closed.
    bool WaitClosed(int timeoutMs, std::string* received = nullptr) {
        // Waiting in slices of 50 ms lets the loop check the deadline between reads, so it can
        // overrun by about one slice.
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!closed_ && Clock::now() < deadline) {
            const std::string got = Receive(50);
            if (received) *received += got;
        }
        return closed_;
    }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};

/// CPU seconds (user + system) a process has used so far.
inline double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), {});
    // The second field is the program name in parentheses and may itself contain spaces or
    // parentheses. Cutting after the last ')' and the space behind it makes the rest start at
    // field 3.
    std::istringstream rest(s.substr(s.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    // Fields 14 and 15 are user and system time in clock ticks. At 100 ticks a second, 200 and 50
    // add up to 2.5 seconds.
    for (int i = 3; i <= 15; ++i) {
        rest >> field;
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

/// Records every notification, remote call, streamed value and destroy as a line of text.
class Recorder : public engine::RoomServiceListener, public engine::NetworkObjectHandler {
public:
    // Names of room and connection notifications in order of arrival. Remote calls, streamed
    // values and destroys go only into their own members below.
    std::vector<std::string> events;
    // Players are copied as they were at the notification, so later changes in the room do not
    // alter what was recorded.
    std::vector<engine::RoomPlayer> entered, left, hostSwitches;
    std::vector<std::pair<engine::RoomPlayer, engine::NetTable>> propertyUpdates;
    struct Call {
        std::string method;
        std::vector<engine::NetValue> args;
        int sender;
    };
    std::vector<Call> calls;
    std::vector<std::pair<engine::NetValue, int>> streamed;
    int destroyed = 0;
    engine::DisconnectCause lastCause = engine::DisconnectCause::None;
    // Shared by the three kinds of failure; the event added with it tells which one it was.
    int lastFailCode = 0;

    // Events are never cleared here, so this stays true after the first match. To wait for a
    // repeat of the same event, compare Count before and after.
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    void OnConnected() override { events.push_back("connected"); }
    void OnConnectedToMaster() override { events.push_back("connectedToMaster"); }
    void OnDisconnected(engine::DisconnectCause c) override {
        lastCause = c;
        // The cause becomes part of the event text, so a test waits for the full string, such as
        // "disconnected:ConnectionLost".
        events.push_back(std::string("disconnected:") + engine::ToString(c));
    }
    void OnJoinedRoom() override { events.push_back("joinedRoom"); }
    void OnCreatedRoom() override { events.push_back("createdRoom"); }
    void OnJoinRandomFailed(int code, const std::string&) override { Failed("joinRandomFailed", code); }
    void OnCreateRoomFailed(int code, const std::string&) override { Failed("createRoomFailed", code); }
    void OnJoinRoomFailed(int code, const std::string&) override { Failed("joinRoomFailed", code); }
    void OnLeftRoom() override { events.push_back("leftRoom"); }
    void OnPlayerEnteredRoom(const engine::RoomPlayer& p) override {
        entered.push_back(p);
        events.push_back("playerEntered");
    }
    void OnPlayerLeftRoom(const engine::RoomPlayer& p) override {
        left.push_back(p);
        events.push_back("playerLeft");
    }
    void OnPlayerPropertiesUpdated(const engine::RoomPlayer& p, const engine::NetTable& changed) override {
        propertyUpdates.emplace_back(p, changed);
        events.push_back("propertiesUpdated");
    }
    void OnRoomPropertiesUpdated(const engine::NetTable&) override { events.push_back("roomPropertiesUpdated"); }
    void OnHostSwitched(const engine::RoomPlayer& p) override {
        hostSwitches.push_back(p);
        events.push_back("hostSwitched");
    }
    void OnRemoteCall(const std::string& method, const std::vector<engine::NetValue>& args, int sender) override {
        calls.push_back({method, args, sender});
    }
    void OnStreamValue(const engine::NetValue& v, int sender) override { streamed.emplace_back(v, sender); }
    void OnNetworkDestroy() override { ++destroyed; }

private:
    void Failed(const char* what, int code) {
        lastFailCode = code;
        events.push_back(what);
    }
};

/// Network object id the tests use for remote calls (a scene object: the same id everywhere).
inline constexpr int32_t kSpawner = 7;

/// An engine network client with a recorder, sharing the test's reactor.
struct Client {
    Client(const std::string& address, std::shared_ptr<engine::NetReactor> reactor, const std::string& nick,
           const std::string& gameVersion = "1.0", engine::NetworkClientTuning tuning = {}) {
        engine::RoomServiceSettings s;
        // The only region is the test's own server, given by address, and it is the default as
        // well.
        s.regionAddresses = {{"local", address}};
        s.defaultRegion = "local";
        service = std::make_unique<engine::NetworkRoomService>(s, std::move(reactor), tuning);
        // The reactor is shared, so PumpUntil runs it once per round for the whole group and each
        // client's Poll leaves it alone.
        service->SetPollsReactor(false);
        service->SetGameVersion(gameVersion);
        service->SetNickname(nick);
        // The service is handed this object's recorder, and the hooks below capture `this`, so a
        // Client must stay at one address. The fixture holds each in a unique_ptr for that reason.
        service->AddListener(recorder);
        service->RegisterNetworkObject(kSpawner, recorder);
        // Loading a scene only notes its name. The current scene is reported as "Start" until the
        // first load and as the last noted name afterwards.
        service->SetSceneHooks({[this](const std::string& scene) { loads.push_back(scene); },
                                [this] { return loads.empty() ? std::string("Start") : loads.back(); }});
    }
    ~Client() {
        // Members are destroyed in reverse order, the recorder before the service, so the service
        // must let go of the recorder first.
        service->RemoveListener(recorder);
        service->UnregisterNetworkObject(kSpawner);
    }
    engine::NetworkRoomService& operator*() { return *service; }
    engine::NetworkRoomService* operator->() { return service.get(); }
    int actor() const { return service->LocalPlayer().actorNumber; }
    std::string room() const { return service->CurrentRoom() ? service->CurrentRoom()->name : ""; }

    std::unique_ptr<engine::NetworkRoomService> service;
    Recorder recorder;
    std::vector<std::string> loads;
};

/// A raw WebSocket client that records the server's messages as JSON.
struct RawClient {
    RawClient(int port, engine::NetReactor& reactor)
        : socket(reactor, engine::WsClient::Callbacks{
                              [this] { open = true; },
                              [this](std::string_view frame) {
                                  // One frame can carry several messages, one per line, and each
                                  // becomes its own entry in `messages`.
                                  std::string line;
                                  std::istringstream in{std::string(frame)};
                                  while (std::getline(in, line)) messages.push_back(nlohmann::json::parse(line));
                              },
                              [this](const std::string& reason, bool) {
                                  closed = true;
                                  closeReason = reason;
                              }}) {
        // Connecting waits for the constructor body because the callbacks write to members that
        // are initialised after `socket`. `open` turns true later, while the reactor is pumped.
        socket.Connect("127.0.0.1", static_cast<uint16_t>(port), 3000, 1 << 20);
    }
    bool Send(const std::string& text) { return socket.Send(text); }
    /// The last message of type `t`, or null.
    const nlohmann::json* Last(const std::string& t) const {
        for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
            // The pointer leads into `messages` and is good only until the next pump, which may
            // append and move the elements. Copy out what is needed before pumping again.
            if ((*it)["t"] == t) return &*it;
        }
        return nullptr;
    }
    int CountOf(const std::string& t) const {
        int n = 0;
        for (auto& m : messages) n += m["t"] == t ? 1 : 0;
        return n;
    }

    engine::WsClient socket;
    bool open = false;
    bool closed = false;
    std::string closeReason;
    std::vector<nlohmann::json> messages;
};

inline const char* kHello = R"({"t":"hello","version":1,"app":"swingshot","game":"1.0","nick":"raw","region":""})";

/// Test fixture: a server process, a shared reactor and helpers that pump every client.
class RoomServerTest : public ::testing::Test {
protected:
    // Override these two to change how the server is started. They are called from SetUp, not from
    // a constructor, so the override of the derived fixture takes effect.
    virtual std::vector<std::string> ServerArgs() { return {}; }
    /// A command the server runs under (a descriptor limit, say).
    virtual std::vector<std::string> ServerWrapper() { return {}; }

    void SetUp() override {
        // Returns only once the server is listening, so its port is known before a client is made.
        server = std::make_unique<ServerProcess>(ServerArgs(), ServerWrapper());
        reactor = std::make_shared<engine::NetReactor>();
    }
    void TearDown() override {
        // Clients go first, while the reactor they use still exists. The server object is still
        // there too, so its log can be printed after a failure.
        clients.clear();
        raws.clear();
        if (HasFailure()) std::cerr << "server log:\n" << server->Log().substr(0, 20000);
    }

    Client& NewClient(const std::string& nick, const std::string& version = "1.0",
                      engine::NetworkClientTuning tuning = {}) {
        // Each client has its own allocation, so references returned earlier survive when the list
        // grows.
        clients.push_back(std::make_unique<Client>(server->address(), reactor, nick, version, tuning));
        return *clients.back();
    }
    RawClient& NewRaw() {
        raws.push_back(std::make_unique<RawClient>(server->port(), *reactor));
        return *raws.back();
    }
    /// Connects and waits until ready.
    Client& Connected(const std::string& nick) {
        Client& c = NewClient(nick);
        // The call only begins connecting; readiness comes with pumping. EXPECT is used because
        // gtest's ASSERT macros cannot return from a function that has a result, so the client is
        // returned even after a failure.
        EXPECT_TRUE(c->ConnectUsingSettings());
        EXPECT_TRUE(PumpUntil([&] { return c->IsConnectedAndReady(); })) << nick << " did not connect";
        return c;
    }
    /// A raw client that has said hello.
    RawClient& WelcomedRaw() {
        RawClient& r = NewRaw();
        EXPECT_TRUE(PumpUntil([&] { return r.open; }));
        // Hello goes out only after the socket has opened, and the caller gets the client once the
        // server has answered with "welcome".
        r.Send(kHello);
        EXPECT_TRUE(PumpUntil([&] { return r.Last("welcome") != nullptr; }));
        return r;
    }
    /// Pumps I/O and notifications until `done` or the time runs out.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            // Each round lets the reactor handle I/O first and then has each client deliver its
            // notifications, so `done` sees the results of the same round. It is tested before the
            // deadline, so even a zero timeout gets one full round.
            reactor->RunFor(2);
            for (auto& c : clients) c->service->Poll();
            if (done()) return true;
            if (Clock::now() > deadline) return false;
        }
    }
    /// Pumps for a fixed time (to show that something does not happen).
    void PumpFor(std::chrono::milliseconds time) {
        // The condition is never met, so the loop runs its full time, and the false result is
        // expected and ignored.
        PumpUntil([] { return false; }, time);
    }

    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<engine::NetReactor> reactor;
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::unique_ptr<RawClient>> raws;
};

}  // namespace room_tests
