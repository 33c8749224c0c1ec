#include "RegionTestSupport.h"

namespace room_tests {
namespace {

using Directory = RegionTest;

TEST_F(Directory, NodesRegisterAndTheirRoomsComeAndGoWithTheirSeats) {
    ASSERT_TRUE(PumpUntil([&] { return redis->Members({"ZRANGE", Key("nodes"), "0", "-1"}).size() == 3; }));
    EXPECT_EQ(redis->Command({"GET", Key("node:n1")}), nodes[1]->address());
    Client& a = ConnectedTo(1, "a");
    a->CreateRoom("lobby1", {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    ASSERT_TRUE(PumpUntil([&] { return DirectoryRooms() == std::set<std::string>{"lobby1"}; }));
    EXPECT_EQ(RoomNode("lobby1"), "n1");
    EXPECT_EQ(redis->Command({"HGET", Key("room:lobby1"), "players"}), "1");
    EXPECT_EQ(redis->Members({"ZRANGE", Key("offers"), "0", "-1"}), std::set<std::string>{"lobby1"});
    // Every node reports the region's directory, not just its own rooms.
    ASSERT_TRUE(PumpUntil([&] { return Metric(nodes[2]->port(), "swingshot_rooms_directory_rooms") == 1; }));
    EXPECT_EQ(Metric(nodes[2]->port(), "swingshot_rooms_directory_up"), 1);
    a->LeaveRoom(false);
    ASSERT_TRUE(PumpUntil([&] { return DirectoryRooms().empty(); }));
    EXPECT_EQ(redis->Members({"ZRANGE", Key("offers"), "0", "-1"}).size(), 0u);
}

TEST_F(Directory, AHiddenRoomIsNoLongerOffered) {
    Client& a = ConnectedTo(0, "a");
    a->CreateRoom("hidden1", {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    ASSERT_TRUE(PumpUntil([&] { return redis->Members({"ZRANGE", Key("offers"), "0", "-1"}).size() == 1; }));
    a->SetRoomVisible(false);
    ASSERT_TRUE(PumpUntil([&] { return redis->Command({"HGET", Key("room:hidden1"), "open"}) == "0"; }));
    EXPECT_EQ(redis->Members({"ZRANGE", Key("offers"), "0", "-1"}).size(), 0u);
}

TEST_F(Directory, AKilledNodesRoomsLeaveTheDirectoryWithinItsLease) {
    Client& a = ConnectedTo(0, "a");
    Client& b = ConnectedTo(2, "b");
    a->CreateRoom("stays", {2, true});
    b->CreateRoom("dies", {2, true});
    ASSERT_TRUE(PumpUntil([&] { return DirectoryRooms().size() == 2; }));
    ::kill(nodes[2]->pid(), SIGKILL);
    const auto killed = Clock::now();
    ASSERT_TRUE(PumpUntil([&] { return DirectoryRooms() == std::set<std::string>{"stays"}; },
                          std::chrono::seconds(5)))
        << DirectoryRooms().size() << " rooms; pttl " << redis->Command({"PTTL", Key("node:n2")}) << " nodes "
        << *redis->Members({"ZRANGE", Key("nodes"), "0", "-1"}).begin() << " " << redis->Command({"HGET", Key("room:dies"), "node"});
    // The lease, and one renewal of a surviving node (a third of a lease) to notice.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - killed).count(),
              kLeaseMs * 2);
    EXPECT_EQ(redis->Members({"ZRANGE", Key("nodes"), "0", "-1"}), (std::set<std::string>{"n0", "n1"}));
    // The dead node's client hears of it through the connection monitor's flow.
    ASSERT_TRUE(PumpUntil([&] { return b->State() == engine::ClientState::Disconnected; }));
    EXPECT_TRUE(a->InRoom());
}

TEST_F(Directory, WithoutRedisNodesKeepTheirRoomsAndWriteThemBackWhenItReturns) {
    Client& a = ConnectedTo(0, "a");
    Client& b = ConnectedTo(0, "b");
    a->CreateRoom("kept", {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    ASSERT_TRUE(PumpUntil([&] { return DirectoryRooms().size() == 1; }));
    const int port = redis->port();
    redis->Stop();
    ASSERT_TRUE(PumpUntil([&] { return Metric(nodes[0]->port(), "swingshot_rooms_directory_up") == 0; }));
    // The node goes on serving the room it holds.
    b->JoinOrCreateRoom("kept", {2, true});
    ASSERT_TRUE(PumpUntil([&] { return b->InRoom() && a.recorder.events.size() > 0; }));
    EXPECT_EQ(b.room(), "kept");
    // Redis comes back empty (no persistence): the node writes what it holds again.
    redis = std::make_unique<RedisProcess>(port);
    ASSERT_TRUE(PumpUntil([&] { return DirectoryRooms() == std::set<std::string>{"kept"}; }));
    EXPECT_EQ(redis->Command({"HGET", Key("room:kept"), "seats"}), "2");
    EXPECT_EQ(Metric(nodes[0]->port(), "swingshot_rooms_directory_up"), 1);
}

TEST_F(Directory, ARedisThatStopsAnsweringIsCountedUnreachableWhileTheNodeServesOn) {
    Client& a = ConnectedTo(0, "a");
    Client& b = ConnectedTo(0, "b");
    a->CreateRoom("paused", {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    ASSERT_TRUE(PumpUntil([&] { return DirectoryRooms().size() == 1; }));
    // Frozen, not gone: its connections stay open and nothing answers.
    ::kill(redis->pid(), SIGSTOP);
    b->JoinOrCreateRoom("paused", {2, true});
    ASSERT_TRUE(PumpUntil([&] { return b->InRoom(); }, std::chrono::seconds(2)));
    EXPECT_EQ(b.room(), "paused");
    // The seat change was written without waiting; its missing answer gives the outage away.
    const bool noticed = PumpUntil([&] { return Metric(nodes[0]->port(), "swingshot_rooms_directory_up") == 0; });
    ::kill(redis->pid(), SIGCONT);
    ASSERT_TRUE(noticed);
    ASSERT_TRUE(PumpUntil([&] {
        return Metric(nodes[0]->port(), "swingshot_rooms_directory_up") == 1 &&
               redis->Command({"HGET", Key("room:paused"), "seats"}) == "2";
    }));
}

TEST(SingleNode, MetricsCarryNoDirectoryWithoutRedis) {
    ServerProcess server;
    const std::string metrics = HttpGet(server.port(), "/metrics");
    EXPECT_NE(metrics.find("swingshot_rooms_rooms"), std::string::npos);
    EXPECT_EQ(metrics.find("directory"), std::string::npos);
}

}  // namespace
}  // namespace room_tests

namespace room_tests {
namespace {

TEST(RegionScript, TwoProbesOnDifferentNodesOfTheLocalRegionMeet) {
    const int redisPort = FreePort();
    // Three consecutive ports below the range the kernel hands out for other tests' servers and
    // for outgoing connections, which could otherwise take one of them.
    const int firstPort = 21000 + ::getpid() % 10000;
    const std::string probe = SWINGSHOT_BINARY_DIR "/server/swingshot-probe";
    const std::string out = "/tmp/swingshot-region-script-" + std::to_string(::getpid());
    // Probe a on the first node (the script's master address), probe b on the second.
    const std::string both = probe + " --nickname a --timeout 15 & A=$!; SWINGSHOT_ROOMS_REGIONS=local=127.0.0.1:" +
                             std::to_string(firstPort + 1) + " " + probe +
                             " --nickname b --timeout 15 || exit 1; wait $A";
    const pid_t pid = ServerProcess::Spawn(
        {"/bin/bash", SWINGSHOT_SOURCE_DIR "/scripts/region.sh", "/bin/bash", "-c", both}, out + ".err", out,
        {"SWINGSHOT_BUILD_DIR=" SWINGSHOT_BINARY_DIR, "SWINGSHOT_REGION_SECONDS=40",
         "SWINGSHOT_REGION_REDIS_PORT=" + std::to_string(redisPort),
         "SWINGSHOT_REGION_FIRST_PORT=" + std::to_string(firstPort)});
    int status = 0;
    ::waitpid(pid, &status, 0);
    auto slurp = [](const std::string& path) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::remove(path.c_str());
        return text;
    };
    const std::string log = slurp(out);
    const std::string errors = slurp(out + ".err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << log << errors;
    EXPECT_NE(log.find("hello from a"), std::string::npos) << log;
    EXPECT_NE(log.find("hello from b"), std::string::npos) << log;
    // The script stops every process it started.
    for (int port : {firstPort, firstPort + 1, firstPort + 2}) EXPECT_EQ(HttpGet(port, "/healthz"), "");
    EXPECT_EQ(RedisProcess::Reachable(redisPort), false);
}

}  // namespace
}  // namespace room_tests
