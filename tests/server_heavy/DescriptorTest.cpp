// Many descriptors against a real server process: a server at its descriptor limit, a flood of
// half-open upgrades, memory over waves of connections. Each raises this process's own descriptor limit and
// skips when the machine's hard limit is too low to show the point.
#include "RoomTestSupport.h"

#include <atomic>

namespace room_tests {
namespace {

/// Resident memory of a process in KiB.
long RssKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

/// A raw client past its upgrade and hello, or a refused one.
struct Attempt {
    RawSocket socket;
    int status = 0;
};

Attempt ConnectAndHello(int port) {
    Attempt a;
    if (!a.socket.Connect(port)) return a;
    a.status = a.socket.Upgrade("/", 3000);
    if (a.status == 101) a.socket.SendText(kHello);
    return a;
}

/// The "max_connections" of the server's listening line.
long ListeningLimit(const std::string& log) {
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.value("event", "") == "listening") return j["max_connections"].get<long>();
    }
    return -1;
}

TEST(Descriptors, PastALimitOf1024NewcomersAreRefusedCleanlyAndHealthAnswers) {
    if (RaiseDescriptorLimit(1500) < 1300) GTEST_SKIP() << "needs 1300 descriptors in the test process";
    ServerProcess server({"--heartbeat-timeout-ms", "60000", "--hello-timeout-ms", "20000"},
                         {"/usr/bin/prlimit", "--nofile=1024:1024", "--"});
    const long limit = ListeningLimit(server.Log());
    ASSERT_GT(limit, 900);
    ASSERT_LT(limit, 1024);
    std::vector<Attempt> clients;
    int upgraded = 0, refused = 0;
    double slowestRefusal = 0;
    for (int i = 0; i < 1100; ++i) {
        const auto t0 = Clock::now();
        clients.push_back(ConnectAndHello(server.port()));
        const double took = std::chrono::duration<double>(Clock::now() - t0).count();
        if (clients.back().status == 101) {
            ++upgraded;
        } else {
            ++refused;
            slowestRefusal = std::max(slowestRefusal, took);
        }
    }
    EXPECT_LE(upgraded, limit);
    EXPECT_GE(upgraded, limit - 40);
    EXPECT_EQ(upgraded + refused, 1100);
    // Refused at once (HTTP 503 or a close), never left hanging.
    EXPECT_LT(slowestRefusal, 1.5);
    int serverFull = 0;
    for (const Attempt& a : clients) serverFull += a.status == 503 ? 1 : 0;
    EXPECT_GT(serverFull, 0) << "no newcomer was told ServerFull";
    // With every slot taken the server is idle, answers its health check and keeps its log short.
    const double cpu0 = ProcessCpuSeconds(server.pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(ProcessCpuSeconds(server.pid()) - cpu0, 0.3);
    EXPECT_NE(HttpGet(server.port(), "/healthz").find("200 OK"), std::string::npos);
    EXPECT_LT(server.Log().size(), 200u * 1024);
    // Freed slots are usable again.
    clients.erase(clients.begin(), clients.begin() + 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ConnectAndHello(server.port()).status, 101);
}

TEST(Descriptors, OutOfDescriptorsTheServerBacksOffInsteadOfSpinning) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime needs descriptors of its own (its memory checks open a pipe); in a
    // process starved of them it reports errors that are not there.
    GTEST_SKIP() << "a sanitized server cannot run out of descriptors";
#endif
    if (RaiseDescriptorLimit(1500) < 600) GTEST_SKIP() << "needs 600 descriptors in the test process";
    ServerProcess server({"--heartbeat-timeout-ms", "60000", "--hello-timeout-ms", "20000"});
    // Lower the running server's limit below what it planned for, so accept runs out of descriptors.
    const std::string lower = "/usr/bin/prlimit --pid " + std::to_string(server.pid()) + " --nofile=200:200";
    ASSERT_EQ(std::system(lower.c_str()), 0);
    std::vector<RawSocket> clients;
    for (int i = 0; i < 400; ++i) {
        RawSocket s;
        if (s.Connect(server.port())) clients.push_back(std::move(s));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double cpu0 = ProcessCpuSeconds(server.pid());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(ProcessCpuSeconds(server.pid()) - cpu0, 0.3) << "the accept loop spins";
    EXPECT_LT(server.Log().size(), 100u * 1024) << "the accept failures flood the log";
    EXPECT_NE(server.Log().find("accept_failed"), std::string::npos);
    // Once the crowd is gone the server serves again, after working through its accept queue.
    clients.clear();
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (status != 101 && Clock::now() < deadline) status = ConnectAndHello(server.port()).status;
    EXPECT_EQ(status, 101);
}

TEST(Descriptors, TheServerRaisesItsSoftLimitToTheHardOne) {
    if (RaiseDescriptorLimit(1500) < 1300) GTEST_SKIP() << "needs 1300 descriptors in the test process";
    ServerProcess server({"--heartbeat-timeout-ms", "60000", "--hello-timeout-ms", "20000"},
                         {"/usr/bin/prlimit", "--nofile=1024:4096", "--"});
    EXPECT_GT(ListeningLimit(server.Log()), 4000);
    std::vector<Attempt> clients;
    for (int i = 0; i < 1100; ++i) clients.push_back(ConnectAndHello(server.port()));
    EXPECT_TRUE(std::all_of(clients.begin(), clients.end(), [](const Attempt& a) { return a.status == 101; }));
}

/// An honest pair exchanging remote calls, to time their round trips under attack, on a server
/// with 4096 descriptors: more half-open upgrades arrive than it could hold.
class UnderAttack : public RoomServerTest {
protected:
    static constexpr size_t kServerDescriptors = 4096;
    std::vector<std::string> ServerWrapper() override {
        return {"/usr/bin/prlimit", "--nofile=" + std::to_string(kServerDescriptors) + ":" +
                                        std::to_string(kServerDescriptors), "--"};
    }
    void SetUp() override {
        RoomServerTest::SetUp();
        a = &Connected("a");
        b = &Connected("b");
        (*a)->JoinOrCreateRoom("calm", {2, false});
        ASSERT_TRUE(PumpUntil([&] { return (*a)->InRoom(); }));
        (*b)->JoinOrCreateRoom("calm", {2, false});
        ASSERT_TRUE(PumpUntil([&] { return (*b)->InRoom(); }));
    }
    /// Round trips (ms) of remote calls from a to all, one at a time, while `busy` holds.
    std::vector<double> RoundTrips(const std::function<bool()>& busy, size_t atMost) {
        std::vector<double> rtts;
        while (busy() && rtts.size() < atMost) {
            const size_t before = a->recorder.calls.size();
            const auto t0 = Clock::now();
            (*a)->RemoteCall(kSpawner, "Ping", engine::RpcTarget::All, {});
            if (!PumpUntil([&] { return a->recorder.calls.size() > before; }, std::chrono::seconds(2))) {
                rtts.push_back(2000);
                continue;
            }
            rtts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            // Stay well inside the server's message rate limit.
            PumpFor(std::chrono::milliseconds(30));
        }
        return rtts;
    }
    Client* a = nullptr;
    Client* b = nullptr;
};

TEST_F(UnderAttack, HalfOpenUpgradesDoNotSlowHonestClients) {
    const size_t attackers = 2 * kServerDescriptors;
    if (RaiseDescriptorLimit(attackers + 500) < attackers + 200) {
        GTEST_SKIP() << "needs " << attackers + 200 << " descriptors in the test process";
    }
    std::atomic<bool> flooding{true};
    std::atomic<size_t> opened{0};
    std::vector<RawSocket> halfOpen;
    halfOpen.reserve(attackers);
    std::thread flood([&] {
        for (size_t i = 0; i < attackers; ++i) {
            RawSocket s;
            if (!s.Connect(server->port())) continue;
            // The request line and one header, then nothing: the upgrade never completes.
            s.SendBytes("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
            halfOpen.push_back(std::move(s));
            opened = i + 1;
        }
        flooding = false;
    });
    std::vector<double> rtts = RoundTrips([&] { return flooding.load(); }, 5000);
    flood.join();
    // While every half-open connection is still inside its handshake time, the server answers its
    // health check and lets a newcomer in.
    RawSocket probe;
    ASSERT_TRUE(probe.Connect(server->port()));
    probe.SendBytes("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_NE(probe.Receive(1000).find("200 OK"), std::string::npos) << "/healthz is silent";
    Client& late = NewClient("late");
    late->ConnectUsingSettings();
    EXPECT_TRUE(PumpUntil([&] { return late->IsConnectedAndReady(); }, std::chrono::seconds(2)))
        << "a newcomer could not connect";
    const auto holdUntil = Clock::now() + std::chrono::milliseconds(1500);
    for (double rtt : RoundTrips([&] { return Clock::now() < holdUntil; }, 5000)) rtts.push_back(rtt);
    ASSERT_GE(rtts.size(), 20u);
    std::sort(rtts.begin(), rtts.end());
    const double p99 = rtts[rtts.size() * 99 / 100];
    // A server that waited on any half-open handshake would hold honest messages for its handshake
    // time (3 s here) or lose them (counted as 2 s). The bound sits far below that and far above a loaded
    // machine's scheduling noise: how fast the round trips are is the room bench's figure, not this test's.
    EXPECT_LT(rtts.back(), 500.0) << rtts.size() << " round trips while " << opened
                                  << " half-open upgrades arrived; the sender's last disconnect: "
                                  << engine::ToString(a->recorder.lastCause);
    std::cerr << "half-open: " << opened << " connections, " << rtts.size() << " round trips, p50 "
              << rtts[rtts.size() / 2] << " ms, p99 " << p99 << " ms\n";
}

TEST(Memory, DoesNotGrowOverWavesOfConnections) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's quarantine holds freed memory on purpose";
#endif
    if (RaiseDescriptorLimit(4000) < 3500) GTEST_SKIP() << "needs 3500 descriptors in the test process";
    ServerProcess server({"--heartbeat-timeout-ms", "60000"});
    const long base = RssKiB(server.pid());
    std::vector<long> afterWave;
    for (int wave = 0; wave < 3; ++wave) {
        {
            std::vector<Attempt> clients;
            for (int i = 0; i < 3000; ++i) clients.push_back(ConnectAndHello(server.port()));
            // Every client hears its welcome, so each connection has used its buffers once.
            for (Attempt& c : clients) c.socket.Receive(1000);
        }
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < deadline && Metric(server.port(), "swingshot_rooms_sockets") > 1) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        // The sweep after the closes hands free memory back to the system.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        afterWave.push_back(RssKiB(server.pid()));
    }
    std::cerr << "memory: base " << base << " KiB, after each wave " << afterWave[0] << ", " << afterWave[1] << ", "
              << afterWave[2] << " KiB\n";
    EXPECT_LT(afterWave[2], afterWave[0] + 1024);
}

}  // namespace
}  // namespace room_tests
