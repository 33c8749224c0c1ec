/*
 * Checks how clients are put into rooms: by random matching, by name, by creating, and whether
 * they may connect at all. Each test issues a request on one client, pumps until the answer shows
 * in that client's state or its recorder, and only then lets the next client act, since the order
 * of arrival decides who creates a room and who joins it. The burst test is the exception: it
 * sends 300 requests together and checks the final grouping, both from the clients and from the
 * server's metric.
 */
#include <map>
#include <set>

#include "RoomTestSupport.h"

namespace room_tests {
namespace {

using engine::MatchmakingMode;
using engine::RoomOptions;

class Matchmaking : public RoomServerTest {};

TEST_F(Matchmaking, TwoClientsMeetAndAThirdGetsANewRoom) {
    Client& a = Connected("alice");
    Client& b = Connected("bob");
    Client& c = Connected("carol");
    // The call only sends the request; being in the room comes later, through the pumped answer.
    // With no room to join, the request creates one.
    ASSERT_TRUE(a->JoinRandomOrCreateRoom(MatchmakingMode::FillRoom, RoomOptions{2, true}));
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    EXPECT_TRUE(a.recorder.Saw("createdRoom"));
    EXPECT_TRUE(a->IsHost());

    ASSERT_TRUE(b->JoinRandomOrCreateRoom(MatchmakingMode::FillRoom, RoomOptions{2, true}));
    // Both conditions are needed, because a learns of b through a message of its own, which may
    // arrive after b's answer.
    ASSERT_TRUE(PumpUntil([&] { return b->InRoom() && a->CurrentRoom()->PlayerCount() == 2; }));
    EXPECT_EQ(a.room(), b.room());
    EXPECT_FALSE(b.recorder.Saw("createdRoom"));
    EXPECT_EQ(b->CurrentRoom()->PlayerCount(), 2);
    ASSERT_NE(b->Host(), nullptr);
    EXPECT_EQ(b->Host()->nickname, "alice");
    // One entry, for bob: a client is not told of its own entry as if another player had come.
    ASSERT_EQ(a.recorder.entered.size(), 1u);
    EXPECT_EQ(a.recorder.entered[0].nickname, "bob");

    ASSERT_TRUE(c->JoinRandomOrCreateRoom(MatchmakingMode::FillRoom, RoomOptions{2, true}));
    ASSERT_TRUE(PumpUntil([&] { return c->InRoom(); }));
    // The first room has both seats taken, so the same request now has to create another.
    EXPECT_NE(c.room(), a.room());
    EXPECT_TRUE(c.recorder.Saw("createdRoom"));
    EXPECT_EQ(c->CurrentRoom()->PlayerCount(), 1);
}

TEST_F(Matchmaking, AJoinBurstEndsInRoomsOfExactlyTwo) {
    constexpr int kClients = 300;
    for (int i = 0; i < kClients; ++i) {
        // Only starts the connection; all 300 then connect side by side during the pump below.
        NewClient("p" + std::to_string(i))->ConnectUsingSettings();
    }
    ASSERT_TRUE(PumpUntil(
        [&] {
            // True once every client is ready; one that is still connecting keeps the pump going.
            for (auto& c : clients) {
                if (!c->service->IsConnectedAndReady()) return false;
            }
            return true;
        },
        std::chrono::seconds(20)));
    // Every request is on the wire before any answer is read: the server sees them all at once.
    for (auto& c : clients) ASSERT_TRUE(c->service->JoinRandomOrCreateRoom(MatchmakingMode::FillRoom, {2, true}));
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (auto& c : clients) {
                // Being in a room is not enough: a client that has just created one is alone in it
                // until its partner arrives, so the count must be two as well.
                if (!c->service->InRoom() || c->service->CurrentRoom()->PlayerCount() != 2) return false;
            }
            return true;
        },
        std::chrono::seconds(20)));
    std::map<std::string, int> members;
    // Groups the clients by room name; 300 clients in pairs must give 150 names with two clients
    // each.
    for (auto& c : clients) members[c->room()] += 1;
    EXPECT_EQ(members.size(), static_cast<size_t>(kClients / 2));
    for (auto& [room, n] : members) EXPECT_EQ(n, 2) << room;
    // The server's own count must also be 150, which would reveal extra rooms that no client is
    // in.
    EXPECT_EQ(Metric(server->port(), "swingshot_rooms_rooms"), kClients / 2);
}

TEST_F(Matchmaking, AnInvisibleRoomIsOfferedToNobody) {
    Client& host = Connected("host");
    Client& late = Connected("late");
    host->JoinRandomOrCreateRoom(MatchmakingMode::FillRoom, RoomOptions{2, true});
    ASSERT_TRUE(PumpUntil([&] { return host->InRoom(); }));
    host->SetRoomVisible(false);
    // The change has to come through before the other client asks, or that client could still be
    // matched into this room.
    ASSERT_TRUE(PumpUntil([&] { return !host->CurrentRoom()->isVisible; }));
    EXPECT_TRUE(host.recorder.Saw("roomPropertiesUpdated"));
    late->JoinRandomOrCreateRoom(MatchmakingMode::FillRoom, RoomOptions{2, true});
    ASSERT_TRUE(PumpUntil([&] { return late->InRoom(); }));
    EXPECT_NE(late.room(), host.room());
}

// The arrival order for one run. The name ends up in the test's name, so it may hold letters and
// digits only.
struct PrivateCase {
    const char* name;
    bool hostFirst;
};

/// Tests print the case's name, not its bytes.
void PrintTo(const PrivateCase& c, std::ostream* os) {
    *os << c.name;
}

class PrivateRooms : public RoomServerTest, public ::testing::WithParamInterface<PrivateCase> {};

TEST_P(PrivateRooms, WhoeverArrivesFirstCreatesTheNamedRoomAndRandomJoinsNeverSeeIt) {
    Client& host = Connected("host");
    Client& guest = Connected("guest");
    Client& stranger = Connected("stranger");
    // Only the order of arrival differs between the cases; every expectation below is about first
    // and second, so both orders must behave alike.
    Client& first = GetParam().hostFirst ? host : guest;
    Client& second = GetParam().hostFirst ? guest : host;
    const RoomOptions invisible{2, false};
    ASSERT_TRUE(first->JoinOrCreateRoom("abcd537", invisible));
    ASSERT_TRUE(PumpUntil([&] { return first->InRoom(); }));
    EXPECT_TRUE(first.recorder.Saw("createdRoom"));
    EXPECT_FALSE(first->CurrentRoom()->isVisible);

    // The named room still has one of its two seats free, so only its being hidden keeps the
    // stranger out.
    stranger->JoinRandomOrCreateRoom(MatchmakingMode::FillRoom, RoomOptions{2, true});
    ASSERT_TRUE(PumpUntil([&] { return stranger->InRoom(); }));
    EXPECT_NE(stranger.room(), "abcd537");

    ASSERT_TRUE(second->JoinOrCreateRoom("abcd537", invisible));
    ASSERT_TRUE(PumpUntil([&] { return second->InRoom(); }));
    // The second arrival sends the very same request but must join, not create, and the first
    // stays host.
    EXPECT_FALSE(second.recorder.Saw("createdRoom"));
    EXPECT_EQ(second.room(), "abcd537");
    EXPECT_EQ(second->CurrentRoom()->PlayerCount(), 2);
    EXPECT_TRUE(first->IsHost());
}

INSTANTIATE_TEST_SUITE_P(Arrival, PrivateRooms,
                         ::testing::Values(PrivateCase{"HostFirst", true}, PrivateCase{"GuestFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Matchmaking, AFullNamedRoomRefusesAThirdPlayer) {
    Client& a = Connected("a");
    Client& b = Connected("b");
    Client& c = Connected("c");
    // Each is seated before the next one asks, so the room is certainly full when the third
    // request goes out.
    for (Client* x : {&a, &b}) {
        (*x)->JoinOrCreateRoom("duel", RoomOptions{2, false});
        ASSERT_TRUE(PumpUntil([&] { return (*x)->InRoom(); }));
    }
    c->JoinOrCreateRoom("duel", RoomOptions{2, false});
    ASSERT_TRUE(PumpUntil([&] { return c.recorder.Saw("joinRoomFailed"); }));
    EXPECT_EQ(c.recorder.lastFailCode, static_cast<int>(engine::RoomErrorCode::RoomFull));
    // The refusal concerns the room alone: the client stays connected and could ask again.
    EXPECT_TRUE(c->IsConnectedAndReady());
    EXPECT_FALSE(c->InRoom());
}

TEST_F(Matchmaking, CreatingATakenNameFails) {
    Client& a = Connected("a");
    Client& b = Connected("b");
    a->CreateRoom("taken", RoomOptions{2, true});
    ASSERT_TRUE(PumpUntil([&] { return a->InRoom(); }));
    // Unlike a join-or-create, a plain create must not fall back to joining, although this room
    // has a free seat.
    b->CreateRoom("taken", RoomOptions{2, true});
    ASSERT_TRUE(PumpUntil([&] { return b.recorder.Saw("createRoomFailed"); }));
    EXPECT_EQ(b.recorder.lastFailCode, static_cast<int>(engine::RoomErrorCode::RoomExists));
}

TEST_F(Matchmaking, AnotherGameVersionIsRefusedWithAClearCause) {
    Client& old = NewClient("old");
    // The start-up order: connect first, then set the version.
    ASSERT_TRUE(old->ConnectUsingSettings());
    old->SetGameVersion("0.9");
    // Connecting began before the version was set, so the refusal also shows that the later value
    // is the one that counts.
    ASSERT_TRUE(PumpUntil([&] { return old.recorder.lastCause != engine::DisconnectCause::None; }));
    EXPECT_EQ(old.recorder.lastCause, engine::DisconnectCause::GameVersionMismatch);
    // The mismatch is found before the client counts as connected, so no success is reported
    // first.
    EXPECT_FALSE(old.recorder.Saw("connectedToMaster"));
    EXPECT_EQ(old->State(), engine::ClientState::Disconnected);
}

TEST_F(Matchmaking, ExplicitSettingsConnectToTheFixedRegionAndReportTheServersRegion) {
    Client& c = NewClient("c");
    engine::RoomServiceSettings s = c->settings();
    // Replaces the whole region list, leaving "eu" as the only region with an address.
    s.regionAddresses = {{"eu", server->address()}};
    s.fixedRegion = "eu";
    ASSERT_TRUE(c->ConnectUsingSettings(s));
    ASSERT_TRUE(PumpUntil([&] { return c->IsConnectedAndReady(); }));
    // The name comes from the server and not from the settings: the client chose "eu" but reports
    // "local".
    EXPECT_EQ(c->CurrentRegion(), "local");

    Client& nowhere = NewClient("n");
    s.fixedRegion = "mars";
    // "mars" has no address in the list, so the call itself returns false and there is nothing to
    // pump for.
    EXPECT_FALSE(nowhere->ConnectUsingSettings(s));
}

}  // namespace
}  // namespace room_tests
