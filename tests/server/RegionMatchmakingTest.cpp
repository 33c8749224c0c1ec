/*
 * Plays matchmaking across three nodes that share one Redis, then checks tickets on their own.
 * Clients start on different nodes, and the tests compare what each client sees with what the
 * nodes wrote to the directory. Directory writes are waited for with PumpUntil, because a client
 * can be seated before the entry shows. The ticket test needs no process and calls RegionTicket
 * directly.
 */
#include <map>

#include "RegionTestSupport.h"

namespace room_tests {
namespace {

using RegionMatchmaking = RegionTest;

// Gives 0 outside a room, so a wait condition can call it before the join has completed.
size_t PlayersIn(Client& c) { return c->CurrentRoom() ? c->CurrentRoom()->players.size() : 0; }

TEST_F(RegionMatchmaking, TwoClientsOfDifferentNodesMeetAndResumeOnTheRoomsNode) {
    Client& a = ConnectedTo(0, "a");
    a->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    Client& b = ConnectedTo(1, "b");
    b->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return b->InRoom() && PlayersIn(a) == 2; }));
    EXPECT_EQ(a.room(), b.room());
    EXPECT_EQ(PlayersIn(b), 2u);
    // The move to the room's node must not reach b's callbacks as a lost connection.
    EXPECT_FALSE(b.recorder.Saw("disconnected:ConnectionLost"));
    // The room filled up: nobody else is offered it.
    ASSERT_TRUE(PumpUntil([&] { return redis->Command({"HGET", Key("room:" + a.room()), "seats"}) == "2"; }));
    EXPECT_TRUE(redis->Members({"ZRANGE", Key("offers"), "0", "-1"}).empty());
    // b was moved to the room's node; its resume token brings it back there after a drop.
    b->SimulateConnectionLoss();
    ASSERT_TRUE(PumpUntil([&] { return b->State() == engine::ClientState::Disconnected; }));
    ASSERT_TRUE(b->ReconnectAndRejoin());
    ASSERT_TRUE(PumpUntil([&] { return b->InRoom(); }));
    EXPECT_EQ(b.room(), a.room());
}

TEST_F(RegionMatchmaking, ThreeHundredClientsOverThreeNodesFillOneHundredAndFiftyRoomsOfTwo) {
    constexpr int kClients = 300;
    // 100 clients per node, connecting side by side; ConnectedTo would wait for each one in turn.
    for (int i = 0; i < kClients; ++i) NewClientOf(i % 3, "p" + std::to_string(i));
    ASSERT_TRUE(PumpUntil([&] {
        for (auto& c : clients) {
            if (!c->service->IsConnectedAndReady()) return false;
        }
        return true;
    }, std::chrono::seconds(20)));
    // No pumping happens between these calls, so the requests reach the nodes close together and
    // the nodes can compete for the same half-full rooms.
    for (auto& c : clients) c->service->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    const bool seated = PumpUntil([&] {
        for (auto& c : clients) {
            if (!c->service->InRoom() || c->service->CurrentRoom()->players.size() != 2) return false;
        }
        return true;
    }, std::chrono::seconds(30));
    // The result of the wait is kept until after this tally, so a failure can report how many
    // rooms were in use and how many joins failed.
    std::map<std::string, int> perRoom;
    int failed = 0;
    for (auto& c : clients) {
        if (c->service->InRoom()) perRoom[c->room()] += 1;
        failed += c->recorder.Saw("joinRandomFailed") ? 1 : 0;
    }
    EXPECT_TRUE(seated) << perRoom.size() << " rooms, " << failed << " failed joins";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(perRoom.size(), static_cast<size_t>(kClients / 2));
    for (auto& [room, n] : perRoom) EXPECT_EQ(n, 2) << room;
    ASSERT_TRUE(PumpUntil([&] { return DirectoryRooms().size() == kClients / 2u; }));
    // New rooms go to the node with the fewest players, so the nodes end up carrying about the
    // same share; the busiest node sets the region's latency.
    std::map<std::string, int> roomsPerNode;
    for (auto& [room, n] : perRoom) roomsPerNode[RoomNode(room)] += 1;
    ASSERT_EQ(roomsPerNode.size(), 3u);
    for (auto& [node, n] : roomsPerNode) {
        // 150 rooms over three nodes make 50 each, which is kClients / 6, so 45 to 55 rooms pass.
        EXPECT_NEAR(n, kClients / 6, 5) << node << " holds " << n << " of " << kClients / 2 << " rooms";
    }
    // Each node's load in the directory is the seats of its rooms, with nobody on the way any more.
    for (auto& [node, n] : roomsPerNode) {
        // Two seats per room: a node with 50 rooms must reach a score of "100". The comparison is
        // on text, and it is polled because the load can settle after the rooms do.
        EXPECT_TRUE(PumpUntil([&] { return redis->Command({"ZSCORE", Key("nodes"), node}) == std::to_string(2 * n); }))
            << node << " has load " << redis->Command({"ZSCORE", Key("nodes"), node}) << " with " << n << " rooms of two";
    }
}

TEST_F(RegionMatchmaking, APrivateRoomIsFoundByNameFromAnotherNode) {
    Client& host = ConnectedTo(2, "host");
    host->JoinOrCreateRoom("invite42", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return host->InRoom(); }));
    // The friend asks only once the directory lists the room under n2. Otherwise n0 could see the
    // name as free, and the test would be a race between two creations.
    ASSERT_TRUE(PumpUntil([&] { return RoomNode("invite42") == "n2"; }));
    Client& friendOf = ConnectedTo(0, "friend");
    friendOf->JoinOrCreateRoom("invite42", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return friendOf->InRoom() && PlayersIn(host) == 2; }));
    EXPECT_EQ(friendOf.room(), "invite42");
    // A private room is never offered to random matchmaking.
    EXPECT_TRUE(redis->Members({"ZRANGE", Key("offers"), "0", "-1"}).empty());
    // A third player asking for the full room by name is turned away by the room's node.
    Client& third = ConnectedTo(1, "third");
    third->JoinOrCreateRoom("invite42", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return third.recorder.Saw("joinRoomFailed"); }));
    EXPECT_EQ(third.recorder.lastFailCode, static_cast<int>(protocol::FailCode::RoomFull));
    // Creating a room under a name another node holds fails as it would on one server.
    Client& fourth = ConnectedTo(1, "fourth");
    fourth->CreateRoom("invite42", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return fourth.recorder.Saw("createRoomFailed"); }));
    EXPECT_EQ(fourth.recorder.lastFailCode, static_cast<int>(protocol::FailCode::RoomExists));
}

TEST_F(RegionMatchmaking, WithoutRedisMatchmakingAcrossNodesIsRefusedWithItsCauseAndResumesAfter) {
    Client& a = ConnectedTo(0, "a");
    Client& b = ConnectedTo(1, "b");
    // The nodes got this address when they started, so the new Redis has to take the same port.
    const int port = redis->port();
    redis->Stop();
    a->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a.recorder.Saw("joinRandomFailed"); }));
    EXPECT_EQ(a.recorder.lastFailCode, static_cast<int>(protocol::FailCode::RegionUnavailable));
    redis = std::make_unique<RedisProcess>(port);
    // Each node finds Redis again on its own, so both must report it before either client asks.
    ASSERT_TRUE(PumpUntil([&] { return Metric(nodes[0]->port(), "swingshot_rooms_directory_up") == 1 &&
                                       Metric(nodes[1]->port(), "swingshot_rooms_directory_up") == 1; }));
    a->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    b->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return b->InRoom() && PlayersIn(a) == 2; }))
        << a.room() << " " << b.room() << " " << b.recorder.events.back() << " " << b.recorder.lastFailCode;
    EXPECT_EQ(a.room(), b.room());
}

TEST(RegionTicket, OnlyAnIntactUnexpiredTicketSignedWithTheRegionsSecretHolds) {
    const rooms::RegionTicket signer("the-region-secret-0123"), other("another-secret-0123456");
    // 10'000 is the expiry. Verifying at 9'999 succeeds and at 10'000 fails, so the expiry moment
    // itself is already too late.
    rooms::TicketClaim claim{"n1", "room1", "joinRandom", 2, true, 10'000, "abc"};
    const std::string ticket = signer.Sign(claim);
    std::string why;
    auto ok = signer.Verify(ticket, 9'999, why);
    ASSERT_TRUE(ok) << why;
    EXPECT_EQ(ok->room, "room1");
    EXPECT_EQ(ok->node, "n1");
    struct Case {
        const char* name;
        std::string ticket;
        int64_t now;
        const rooms::RegionTicket* by;
    };
    std::string tampered = ticket;
    // The replacement has the same length, so only the claim's content changes. It relies on the
    // room name standing readable in the ticket: if find returned npos, replace would throw
    // std::out_of_range.
    tampered.replace(tampered.find("room1"), 5, "room2");
    // The last three cases use time 0, which rules out expiry as the reason for the refusal.
    for (const Case& c : {Case{"expired", ticket, 10'000, &signer}, Case{"other secret", ticket, 0, &other},
                          Case{"tampered", tampered, 0, &signer}, Case{"garbage", "x", 0, &signer}}) {
        std::string reason;
        EXPECT_FALSE(c.by->Verify(c.ticket, c.now, reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
    }
    EXPECT_THROW(rooms::RegionTicket("short"), std::runtime_error);
}

}  // namespace
}  // namespace room_tests
