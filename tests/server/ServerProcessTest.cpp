/*
 * Starts the room server as a separate process and checks what shows from outside: its HTTP
 * answers, its log, its exit status, how it takes signals and what the kernel reports about it.
 * The fixture tests bring one client into a room first, then act on the server and wait with
 * PumpUntil for the client to notice. The ServerConfig tests call ParseServerConfig directly,
 * without a process. The last test goes through the shell script instead, with two probes. Files
 * under /tmp carry the test's pid, so that test processes running at the same time keep apart.
 */
#include <fstream>

#include "RoomTestSupport.h"
#include "server/ServerConfig.h"

namespace room_tests {
namespace {

class Process : public RoomServerTest {};

TEST_F(Process, ServesHealthAndMetricsOnTheWebSocketPort) {
    Client& a = Connected("a");
    a->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    const std::string health = HttpGet(server->port(), "/healthz");
    EXPECT_NE(health.find("200 OK"), std::string::npos);
    // The blank line ends the HTTP headers, so this matches only a body that begins with ok, not
    // the letters somewhere in a header.
    EXPECT_NE(health.find("\r\n\r\nok\n"), std::string::npos);
    // Stays at exactly 1 although the metrics request reaches the same port: a plain HTTP request
    // must not count as a connection.
    EXPECT_EQ(Metric(server->port(), "swingshot_rooms_connections"), 1);
    EXPECT_EQ(Metric(server->port(), "swingshot_rooms_rooms"), 1);
    EXPECT_GE(Metric(server->port(), "swingshot_rooms_messages_in_total"), 2);
    EXPECT_GE(Metric(server->port(), "swingshot_rooms_messages_out_total"), 2);
    EXPECT_EQ(Metric(server->port(), "swingshot_rooms_refusals_total"), 0);
    EXPECT_NE(HttpGet(server->port(), "/nothing").find("404"), std::string::npos);
}

TEST_F(Process, SigtermDisconnectsClientsWithACauseAndExitsCleanly) {
    Client& a = Connected("a");
    a->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    ::kill(server->pid(), SIGTERM);
    ASSERT_TRUE(PumpUntil([&] { return a->State() == engine::ClientState::Disconnected; }));
    // An announced shutdown has its own cause; a server that merely falls silent gives Timeout, as
    // the frozen server test shows.
    EXPECT_EQ(a.recorder.lastCause, engine::DisconnectCause::RefusedByServer);
    EXPECT_EQ(server->Stop(std::chrono::seconds(5)), 0);
    const std::string log = server->Log();
    EXPECT_NE(log.find("\"event\":\"shutting_down\""), std::string::npos);
    EXPECT_NE(log.find("\"event\":\"stopped\""), std::string::npos);
}

// SIGSTOP leaves the server's sockets open in the kernel, so no close reaches the client and only
// the silence itself can tell it that the server is gone.
TEST_F(Process, AClientNoticesAFrozenServerWithinTheRejoinBudget) {
    Client& a = Connected("a");
    a->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    ::kill(server->pid(), SIGSTOP);
    const auto stopped = Clock::now();
    // The wait is longer than the 6000 ms bound below, so a detection after 7 s still gets
    // measured and fails with its figure.
    const bool noticed = PumpUntil([&] { return a->State() == engine::ClientState::Disconnected; },
                                   std::chrono::seconds(8));
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopped);
    ::kill(server->pid(), SIGCONT);
    // Checked only after SIGCONT: a failed ASSERT leaves the test at once, and a process still
    // stopped would not act on a SIGTERM.
    ASSERT_TRUE(noticed);
    EXPECT_EQ(a.recorder.lastCause, engine::DisconnectCause::Timeout);
    // Four seconds of silence, well inside the ten-second budget for the rejoin that follows.
    EXPECT_LT(after.count(), 6000);
    ASSERT_TRUE(a->ReconnectAndRejoin());
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
}

TEST(ServerStart, AConnectionLimitAboveTheDescriptorLimitIsRefused) {
    const std::string log = "/tmp/swingshot-rooms-limit-" + std::to_string(::getpid()) + ".log";
    // Soft and hard limit are both 1024, so the server cannot raise its own limit to fit 5000
    // connections. prlimit replaces itself with the server, so the pid and the exit status are the
    // server's.
    const pid_t pid = ServerProcess::Spawn({"/usr/bin/prlimit", "--nofile=1024:1024", "--",
                                            SWINGSHOT_BINARY_DIR "/server/swingshot-rooms", "--port", "0",
                                            "--max-connections", "5000"},
                                           log);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::remove(log.c_str());
    // WEXITSTATUS has a meaning only after WIFEXITED, hence the order. Death by a signal does not
    // pass as a refusal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
    EXPECT_NE(text.find("--max-connections 5000 is more than the descriptor limit of 1024 allows"), std::string::npos)
        << text;
}

TEST(ServerConfig, FlagsOverrideTheEnvironment) {
    const auto env = [](const char* name) -> const char* {
        if (std::string(name) == "SWINGSHOT_ROOMS_PORT") return "9000";
        if (std::string(name) == "SWINGSHOT_ROOMS_REGION") return "eu";
        return nullptr;
    };
    // The port comes from both sources and the flag wins, 9100 over 9000; the region comes from
    // the environment alone. The two flags also cover both spellings, a separate value and one
    // after an equals sign.
    const auto r = rooms::ParseServerConfig({"--port", "9100", "--player-ttl-ms=500"}, env);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.config.port, 9100);
    EXPECT_EQ(r.config.region, "eu");
    EXPECT_EQ(r.config.playerTtlMs, 500);
    // Set by neither source, so this is the built-in default.
    EXPECT_EQ(r.config.bindAddress, "127.0.0.1");
}

TEST(ServerProcess, TheTimeSliceAskedForIsTheOneTheKernelRunsItWith) {
    ServerProcess server({"--time-slice-us", "250"});
    std::ifstream in("/proc/" + std::to_string(server.pid()) + "/sched");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("se.slice", 0) == 0) {
            // The kernel's figure is in nanoseconds: 250 µs × 1000 = 250,000. stol skips the
            // padding after the colon.
            EXPECT_EQ(std::stol(line.substr(line.find(':') + 1)), 250'000) << line;
            return;
        }
    }
    // Also reached when the file cannot be opened, since getline then fails at once.
    GTEST_SKIP() << "this kernel shows no time slice per task";
}

TEST(ServerConfig, BadValuesAreErrorsThatNameTheOption) {
    const auto none = [](const char*) -> const char* { return nullptr; };
    // The first element spells out its type so that the list can be deduced; the bare braces after
    // it convert to the same type. The option at fault comes first in each case, which lets the
    // loop look for args[0] in the message.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--port", "70000"}, {"--region", "eu west"}, {"--bogus"}, {"--rate-limit"},
          {"--max-message-bytes", "100000"}, {"--log-level", "loud"}, {"--time-slice-us", "50"}}) {
        const auto r = rooms::ParseServerConfig(args, none);
        EXPECT_FALSE(r.error.empty()) << args[0];
        EXPECT_NE(r.error.find(args[0]), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace room_tests

namespace room_tests {
namespace {

TEST(RunScript, TwoProbeProcessesMeetThroughTheLocalServerItStarts) {
    // A port picked from the pid could be one the kernel lent to another test's connection.
    const int port = FreePort();
    const std::string script = SWINGSHOT_SOURCE_DIR "/scripts/rooms.sh";
    const std::string probe = SWINGSHOT_BINARY_DIR "/server/swingshot-probe";
    const std::vector<std::string> env = {"SWINGSHOT_ROOMS_PORT=" + std::to_string(port),
                                          "SWINGSHOT_BUILD_DIR=" SWINGSHOT_BINARY_DIR,
                                          "SWINGSHOT_ROOMS_LOG=/dev/null"};
    // The env list above does not set this variable, so a value from the caller's shell must stop
    // the test here.
    ASSERT_EQ(std::getenv("SWINGSHOT_ROOMS_REGIONS"), nullptr);
    const std::string outA = "/tmp/swingshot-meet-a-" + std::to_string(::getpid());
    const std::string outB = "/tmp/swingshot-meet-b-" + std::to_string(::getpid());
    const pid_t a = ServerProcess::Spawn({"/bin/bash", script, probe, "--nickname", "a", "--timeout", "15"},
                                         "/dev/null", outA, env);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // The second script run must find a server that already answers, or it could try to start
    // another. On a timeout the test goes on, and the probes' output explains the failure.
    while (Clock::now() < deadline && HttpGet(port, "/healthz").find("200 OK") == std::string::npos) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const pid_t b = ServerProcess::Spawn({"/bin/bash", script, probe, "--nickname", "b", "--timeout", "15"},
                                         "/dev/null", outB, env);
    // The order of the two waits does not matter: a child that ends early keeps its status until
    // it is waited for. The output files are read only after both, when they are complete.
    int statusA = 0, statusB = 0;
    ::waitpid(b, &statusB, 0);
    ::waitpid(a, &statusA, 0);
    std::ifstream inA(outA), inB(outB);
    const std::string logA((std::istreambuf_iterator<char>(inA)), {});
    const std::string logB((std::istreambuf_iterator<char>(inB)), {});
    std::remove(outA.c_str());
    std::remove(outB.c_str());
    EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << logA;
    EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << logB;
    EXPECT_NE(logA.find("hello from b"), std::string::npos) << logA;
    EXPECT_NE(logB.find("hello from a"), std::string::npos) << logB;
    // The script stops the server it started.
    EXPECT_EQ(HttpGet(port, "/healthz"), "");
}

}  // namespace
}  // namespace room_tests
