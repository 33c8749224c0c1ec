/*
 * Runs a small region as real processes and lets a test drive it. SetUp starts Redis first, then
 * writes the shared secret, then starts the nodes, since each node is given both on its command
 * line. The fixture polls its clients only inside PumpUntil, so a test waits through it rather
 * than by sleeping.
 */
#pragma once
// Fixtures of the region tests: a redis-server child on a free port of 127.0.0.1, nodes that share
// it, and a direct look into the directory the nodes keep there.
#include <hiredis/hiredis.h>

#include <set>

#include "RoomTestSupport.h"
#include "protocol/Messages.h"
#include "server/RegionTicket.h"

namespace room_tests {

/// redis-server without persistence, on its own port; stopped by its PID.
class RedisProcess {
public:
    // With start false no child is spawned: pid_ stays -1, Stop does nothing, and the object only
    // sends commands to whatever listens on the port. Reachable uses it that way.
    explicit RedisProcess(int port = FreePort(), bool start = true) : port_(port) {
        if (start) Start();
    }
    ~RedisProcess() { Stop(); }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    /// Whether anything answers PING on `port`.
    static bool Reachable(int port) {
        RedisProcess probe(port, false);
        return probe.Command({"PING"}) == "PONG";
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    void Start() {
        pid_ = ServerProcess::Spawn({"/usr/bin/redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                     "--save", "", "--appendonly", "no"},
                                    "/dev/null");
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // Spawning does not wait for the child to listen, so Start pings every 20 ms until the
        // first PONG or for 10 seconds.
        while (Clock::now() < deadline) {
            if (Command({"PING"}) == "PONG") return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("redis-server did not start on port " + std::to_string(port_));
    }
    // SIGKILL also ends a server frozen by SIGSTOP. waitpid reaps the child, so it is gone when
    // Stop returns and a new one can bind the port; pid_ = -1 turns a second call into a no-op.
    void Stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    /// One command on a fresh connection; the reply as text (integers too), or "" on failure.
    std::string Command(const std::vector<std::string>& args) const {
        // Error, nil and array replies also give "", so a missing key looks the same as a failed
        // connection.
        return Reply(args, [](redisReply* r) -> std::string {
            if (r->type == REDIS_REPLY_INTEGER) return std::to_string(r->integer);
            if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS) return std::string(r->str, r->len);
            return "";
        });
    }
    /// The members of an array reply (SMEMBERS, ZRANGE).
    std::set<std::string> Members(const std::vector<std::string>& args) const {
        return Reply(args, [](redisReply* r) {
            std::set<std::string> out;
            if (r->type != REDIS_REPLY_ARRAY) return out;
            for (size_t i = 0; i < r->elements; ++i) out.emplace(r->element[i]->str, r->element[i]->len);
            return out;
        });
    }

private:
    template <typename F>
    auto Reply(const std::vector<std::string>& args, F read) const -> decltype(read(nullptr)) {
        const timeval tv{1, 0};
        redisContext* c = redisConnectWithTimeout("127.0.0.1", port_, tv);
        decltype(read(nullptr)) out{};
        // A refused connection sets err, and a null context means it could not be allocated; both
        // fall through to the default value.
        if (c && !c->err) {
            std::vector<const char*> argv;
            std::vector<size_t> lens;
            for (auto& a : args) {
                argv.push_back(a.data());
                lens.push_back(a.size());
            }
            if (auto* r = static_cast<redisReply*>(
                    redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()))) {
                // read has to copy what it needs, because the reply is freed right after.
                out = read(r);
                freeReplyObject(r);
            }
        }
        if (c) redisFree(c);
        return out;
    }

    int port_;
    pid_t pid_ = -1;
};

/// Test fixture: one Redis and three nodes of region "test" with a short lease.
class RegionTest : public ::testing::Test {
protected:
    static constexpr int kLeaseMs = 1000;

    void SetUp() override {
        redis = std::make_unique<RedisProcess>();
        secretPath = "/tmp/swingshot-region-secret-" + std::to_string(::getpid());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the first node starts.
        std::ofstream(secretPath) << "test-secret-" << ::getpid() << "-0123456789abcdef\n";
        for (int i = 0; i < 3; ++i) nodes.push_back(StartNode("n" + std::to_string(i)));
        reactor = std::make_shared<engine::NetReactor>();
    }
    void TearDown() override {
        clients.clear();
        std::remove(secretPath.c_str());
        if (HasFailure()) {
            for (auto& n : nodes) {
                if (n) std::cerr << "node log:\n" << n->Log().substr(0, 8000);
            }
        }
    }

    std::unique_ptr<ServerProcess> StartNode(const std::string& id) {
        return std::make_unique<ServerProcess>(std::vector<std::string>{
            "--region", "test", "--redis", redis->address(), "--node-id", id, "--node-lease-ms",
            std::to_string(kLeaseMs), "--region-secret-file", secretPath});
    }
    std::string Key(const std::string& rest) const { return "swingshot:test:" + rest; }
    std::set<std::string> DirectoryRooms() const { return redis->Members({"SMEMBERS", Key("rooms")}); }
    std::string RoomNode(const std::string& room) const { return redis->Command({"HGET", Key("room:" + room), "node"}); }

    /// A client of node `i`, connecting.
    Client& NewClientOf(size_t i, const std::string& nick) {
        // Each client has its own allocation, so references handed out earlier stay valid when the
        // vector grows.
        clients.push_back(std::make_unique<Client>(nodes[i]->address(), reactor, nick));
        Client& c = *clients.back();
        EXPECT_TRUE(c->ConnectUsingSettings());
        return c;
    }
    /// A client of node `i`, connected and ready.
    Client& ConnectedTo(size_t i, const std::string& nick) {
        Client& c = NewClientOf(i, nick);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a client that does not
        // connect is reported and still returned.
        EXPECT_TRUE(PumpUntil([&] { return c->IsConnectedAndReady(); })) << nick << " did not connect";
        return c;
    }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        const auto deadline = Clock::now() + timeout;
        for (;;) {
            reactor->RunFor(2);
            for (auto& c : clients) c->service->Poll();
            // The condition is checked before the deadline, so it is evaluated at least once after
            // polling, even with a zero timeout.
            if (done()) return true;
            if (Clock::now() > deadline) return false;
        }
    }

    // Members are destroyed in reverse order: clients, reactor and nodes go before Redis.
    std::unique_ptr<RedisProcess> redis;
    std::string secretPath;
    std::vector<std::unique_ptr<ServerProcess>> nodes;
    std::shared_ptr<engine::NetReactor> reactor;
    std::vector<std::unique_ptr<Client>> clients;
};

}  // namespace room_tests
