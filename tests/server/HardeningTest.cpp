// What a hostile client tried against the server, each beside an honest client that must not
// notice: poisoned room state, hidden rooms entered by name, the room limit filled by a few
// connections, control-frame floods, odd upgrade paths.
#include "RoomTestSupport.h"
#include "protocol/Limits.h"

namespace room_tests {
namespace {

using engine::RpcTarget;

// Tests that load a room's stored state through a raw member and then check that ordinary clients
// can still enter, rejoin and receive calls.
class PoisonedRoom : public RoomServerTest {
protected:
    // The burst of 2000 lets a test send 256 messages back to back, so that the limits on room
    // state are what answers and not the rate limit.
    std::vector<std::string> ServerArgs() override { return {"--rate-limit", "1000", "--rate-burst", "2000"}; }
    /// A raw client that joined (or created) the named hidden room.
    RawClient& RawInRoom(const std::string& room, int max) {
        RawClient& r = WelcomedRaw();
        r.Send(R"({"t":"joinOrCreate","name":")" + room + R"(","max":)" + std::to_string(max) + R"(,"visible":false})");
        // An expectation and not an assertion, because GoogleTest's ASSERT macros work only in
        // functions that return void. After a failure the caller still gets the client, without a
        // "joined" message.
        EXPECT_TRUE(PumpUntil([&] { return r.Last("joined") != nullptr; }));
        return r;
    }
};

TEST_F(PoisonedRoom, BigPropertiesAreRefusedAndAnHonestClientStillEnters) {
    RawClient& bad = RawInRoom("poison", 4);
    // Sixteen 256-byte properties, one per request.
    for (int i = 0; i < 16; ++i) {
        // Each request sets a new key, p0 to p15, so the values add up to 16 × 256 = 4096 bytes
        // and do not replace one another.
        bad.Send(R"({"t":"props","props":[["p)" + std::to_string(i) + R"(",["s",")" + std::string(256, 'x') +
                 "\"]]]}");
    }
    // One refusal is enough; the test does not fix which of the sixteen requests meets the limit.
    ASSERT_TRUE(PumpUntil([&] { return bad.CountOf("failed") > 0; }));
    EXPECT_EQ((*bad.Last("failed"))["code"], 12);
    EXPECT_NE((*bad.Last("failed"))["message"].get<std::string>().find("bytes"), std::string::npos);
    Client& honest = Connected("honest");
    honest->JoinOrCreateRoom("poison", {4, false});
    ASSERT_TRUE(PumpUntil([&] { return honest->InRoom(); })) << "the honest client never entered";
    // The count of two shows that the raw client kept its seat: the refused request was dropped,
    // not its sender.
    EXPECT_EQ(honest->CurrentRoom()->PlayerCount(), 2);
}

TEST_F(PoisonedRoom, FilledStreamSlotsAreRefusedAndAnHonestMemberRejoins) {
    Client& honest = Connected("honest");
    honest->JoinOrCreateRoom("streams", {3, false});
    ASSERT_TRUE(PumpUntil([&] { return honest->InRoom(); }));
    RawClient& bad = RawInRoom("streams", 3);
    // The member's own actor number, as the server reported it on joining; the object ids below
    // are built from it.
    const int actor = (*bad.Last("joined"))["you"];
    // As many objects as the old server kept (256), each with a long value; the rest is refused.
    for (int i = 0; i < 256; ++i) {
        // The ids lie in the sender's own block of a thousand: actor 2 would use 2000 to 2255.
        // Each id is new, so every message asks for another slot.
        bad.Send(R"({"t":"stream","obj":)" + std::to_string(actor * 1000 + i) + R"(,"value":["s",")" +
                 std::string(250, 'y') + "\"]}");
    }
    ASSERT_TRUE(PumpUntil([&] { return bad.CountOf("failed") > 0; }));
    EXPECT_EQ((*bad.Last("failed"))["code"], 12);
    // A late joiner gets the whole state, and an honest member who drops comes back to its seat.
    Client& late = Connected("late");
    // This takes the third and last seat, so the rejoin below can only succeed through the seat
    // kept for the honest member.
    late->JoinOrCreateRoom("streams", {3, false});
    ASSERT_TRUE(PumpUntil([&] { return late->InRoom(); })) << "the late joiner never entered";
    const int seat = honest.actor();
    honest->SimulateConnectionLoss();
    // The loss has to be noticed first; the InRoom check after the rejoin then speaks of the new
    // connection and not of the old one.
    ASSERT_TRUE(PumpUntil([&] { return !honest->IsConnected(); }));
    ASSERT_TRUE(honest->ReconnectAndRejoin());
    ASSERT_TRUE(PumpUntil([&] { return honest->InRoom(); })) << "the rejoin lost the seat";
    // An equal actor number proves the old seat was given back, not a new one.
    EXPECT_EQ(honest.actor(), seat);
}

TEST_F(PoisonedRoom, AFullSizeRemoteCallReachesTheOtherMember) {
    Client& honest = Connected("honest");
    honest->JoinOrCreateRoom("big", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return honest->InRoom(); }));
    RawClient& sender = RawInRoom("big", 2);
    // Sixteen 250-byte strings: close to the client message limit, and larger once "from" is added.
    std::string args;
    for (int i = 0; i < 15; ++i) args += std::string(i ? "," : "") + R"(["s",")" + std::string(250, 'z') + "\"]";
    const std::string call =
        R"({"t":"rpc","obj":7,"method":"Big","others":true,"args":[)" + args + "]}";
    // Each argument takes 258 bytes: 250 of text and 8 of JSON around it. Fifteen of them with 14
    // commas make 3884, and the envelope adds 58, giving 3942.
    ASSERT_LE(call.size(), protocol::kMaxClientMessageBytes);
    // Keeps the test meaningful if the limit is raised: once the limit reaches 4142 the call no
    // longer counts as close to it, and the test fails until its arguments grow.
    ASSERT_GT(call.size(), protocol::kMaxClientMessageBytes - 200);
    sender.Send(call);
    ASSERT_TRUE(PumpUntil([&] { return !honest.recorder.calls.empty(); }));
    EXPECT_EQ(honest.recorder.calls[0].method, "Big");
    // All the arguments must arrive, so the larger forwarded message was neither cut short nor
    // dropped.
    EXPECT_EQ(honest.recorder.calls[0].args.size(), 15u);
}

/// Rooms that are matches in progress are closed to names; rooms waiting for an invited friend
/// are not.
class HiddenRooms : public RoomServerTest {};

TEST_F(HiddenRooms, AStrangerCannotEnterAMatchInProgressByName) {
    Client& host = Connected("host");
    Client& guest = Connected("guest");
    host->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {3, true});
    // The host must be seated before the guest asks, so that the guest finds this room and the two
    // end up together.
    ASSERT_TRUE(PumpUntil([&] { return host->InRoom(); }));
    guest->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {3, true});
    ASSERT_TRUE(PumpUntil([&] { return guest->InRoom(); }));
    // As the matchmaking scene does: load the game scene, then take the room out of matchmaking.
    host->SetAutomaticallySyncScene(true);
    host->LoadLevel("GameScene");
    host->SetRoomVisible(false);
    // Nothing is awaited by name here; the pause gives the scene and visibility changes time to
    // reach the server before the stranger asks.
    PumpFor(std::chrono::milliseconds(100));
    const std::string name = host.room();
    ASSERT_FALSE(name.empty());
    Client& stranger = Connected("stranger");
    stranger->JoinOrCreateRoom(name, {3, false});
    // A room for three with two players still has a seat, so the refusal cannot come from the room
    // being full.
    ASSERT_TRUE(PumpUntil([&] { return stranger.recorder.Saw("joinRoomFailed"); }));
    EXPECT_FALSE(stranger->InRoom());
    // The stranger gets the answer for a room that does not exist, although the name is taken, and
    // joinOrCreate does not make a second room under that name.
    EXPECT_EQ(stranger.recorder.lastFailCode, static_cast<int>(engine::RoomErrorCode::RoomNotFound));
    EXPECT_EQ(host->CurrentRoom()->PlayerCount(), 2);
}

TEST_F(HiddenRooms, AnInvitedFriendEntersByNameUntilTheMatchStarts) {
    Client& host = Connected("host");
    Client& friendClient = Connected("friend");
    // Hidden from the start, yet the friend below gets in by name: being hidden does not close a
    // room by itself.
    host->JoinOrCreateRoom("abcd537", {3, false});
    ASSERT_TRUE(PumpUntil([&] { return host->InRoom(); }));
    friendClient->JoinOrCreateRoom("abcd537", {3, false});
    ASSERT_TRUE(PumpUntil([&] { return friendClient->InRoom(); }));
    host->SetAutomaticallySyncScene(true);
    // Loading the level is the only change between the friend's successful join and the late one's
    // refusal, as a third seat is still free.
    host->LoadLevel("GameScene");
    PumpFor(std::chrono::milliseconds(100));
    Client& late = Connected("late");
    late->JoinOrCreateRoom("abcd537", {3, false});
    ASSERT_TRUE(PumpUntil([&] { return late.recorder.Saw("joinRoomFailed"); }));
    EXPECT_FALSE(late->InRoom());
}

/// A server with a small room limit, to fill it quickly.
class RoomLimit : public RoomServerTest {
protected:
    // The tests below create far more than 500 rooms in total, so they reach this limit unless the
    // server holds them back.
    std::vector<std::string> ServerArgs() override { return {"--max-rooms", "500"}; }
    /// Honest random joins, pairwise; counts those that failed.
    int FailedRandomJoins(int n) {
        std::vector<Client*> honest;
        // Everybody connects before anybody asks for a room, so connection time does not spread
        // the requests out.
        for (int i = 0; i < n; ++i) honest.push_back(&Connected("honest" + std::to_string(i)));
        for (Client* c : honest) (*c)->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
        // The result is ignored on purpose: a client still waiting at the timeout is not in a room
        // and is counted as failed below.
        PumpUntil([&] {
            return std::all_of(honest.begin(), honest.end(), [](Client* c) {
                return (*c)->InRoom() || c->recorder.Saw("joinRandomFailed");
            });
        });
        return static_cast<int>(std::count_if(honest.begin(), honest.end(), [](Client* c) { return !(*c)->InRoom(); }));
    }
};

TEST_F(RoomLimit, AHundredConnectionsCannotHoldEveryRoom) {
    // Each creates a room and leaves it (its seat kept for a rejoin), as fast as it may.
    for (int i = 0; i < 100; ++i) WelcomedRaw();
    for (int round = 0; round < 20; ++round) {
        for (auto& r : raws) {
            r->Send(R"({"t":"create","name":"","max":2,"visible":true})");
            // An inactive leave frees the connection to create again while its old room goes on
            // holding a seat.
            r->Send(R"({"t":"leave","inactive":true})");
        }
        PumpFor(std::chrono::milliseconds(10));
    }
    PumpFor(std::chrono::milliseconds(300));
    // The 2000 create requests must leave at least 100 of the 500 rooms free. Twelve creations for
    // each connection, as the per-connection test below allows, would still permit 1200, so that
    // allowance alone does not explain this bound.
    EXPECT_LE(Metric(server->port(), "swingshot_rooms_rooms"), 400);
    // Twenty joiners in rooms of two need at most ten new rooms.
    EXPECT_EQ(FailedRandomJoins(20), 0);
}

TEST_F(RoomLimit, ConnectCreateAndDropChurnDoesNotBlockNewcomers) {
    // Each churner creates a room and vanishes; the abandoned rooms wait for rejoins that never come.
    for (int wave = 0; wave < 6; ++wave) {
        // Every connection is new and creates a single room, so an allowance counted per
        // connection never comes into play. Six waves of 100 ask for 600 rooms against a limit of
        // 500.
        for (int i = 0; i < 100; ++i) {
            RawClient& r = WelcomedRaw();
            r.Send(R"({"t":"create","name":"","max":2,"visible":true})");
        }
        // The rooms should exist before their creators vanish; dropping the connections earlier
        // could leave nothing to abandon.
        PumpUntil([&] { return std::all_of(raws.begin(), raws.end(), [](auto& r) { return r->Last("joined"); }); });
        // Destroys the raw clients and with them their connections, without any leave message.
        raws.clear();
    }
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(FailedRandomJoins(20), 0);
    // Shows that the newcomers got their places because abandoned rooms were evicted.
    EXPECT_NE(server->Log().find("room_evicted"), std::string::npos);
}

TEST_F(RoomLimit, OneConnectionMayCreateOnlyAFewRoomsAMinute) {
    RawClient& r = WelcomedRaw();
    for (int i = 0; i < 30; ++i) {
        r.Send(R"({"t":"joinOrCreate","name":"guess)" + std::to_string(i) + R"(","max":2,"visible":false})");
        // A full leave, so the connection never sits in two rooms. What runs out is the number of
        // rooms it may create, not the number it holds.
        r.Send(R"({"t":"leave","inactive":false})");
    }
    // Sixty replies: a joined and a left for each room made, two failures for each refused one.
    ASSERT_TRUE(PumpUntil([&] { return r.messages.size() >= 61; }));
    // Twelve rooms give 24 replies and the 18 refused attempts give 36, which is 60; the welcome
    // received earlier makes the 61 awaited above.
    EXPECT_EQ(r.CountOf("joined"), 12);
    int refusedCreates = 0;
    for (const auto& m : r.messages) {
        // The op is checked because the leave after a refused create fails as well, having no room
        // to leave, and must not be counted.
        if (m["t"] == "failed" && m["op"] == "joinOrCreate") {
            EXPECT_EQ(m["code"], static_cast<int>(engine::RoomErrorCode::TooManyRooms));
            ++refusedCreates;
        }
    }
    EXPECT_EQ(refusedCreates, 18);
}

class TinyRoomLimit : public RoomServerTest {
protected:
    std::vector<std::string> ServerArgs() override { return {"--max-rooms", "2"}; }
};

TEST_F(TinyRoomLimit, RoomsWithSomebodyInThemAreNeverEvictedAndTheRefusalIsLogged) {
    for (int i = 0; i < 3; ++i) WelcomedRaw().Send(R"({"t":"create","name":"","max":2,"visible":false})");
    // Each client is welcomed before the next one connects, so the creates go out in order and the
    // third meets a server whose two rooms are both occupied.
    ASSERT_TRUE(PumpUntil([&] { return raws[2]->Last("failed") != nullptr; }));
    EXPECT_EQ((*raws[2]->Last("failed"))["code"], static_cast<int>(engine::RoomErrorCode::TooManyRooms));
    // The first two creators have their rooms, and the third was refused without taking either
    // away.
    EXPECT_NE(raws[0]->Last("joined"), nullptr);
    EXPECT_NE(raws[1]->Last("joined"), nullptr);
    EXPECT_NE(server->Log().find("\"event\":\"room_limit_reached\""), std::string::npos);
}

/// Frames a WebSocket library would not send, from a raw socket beside an honest pair.
class ControlFrames : public RoomServerTest {
protected:
    void SetUp() override {
        RoomServerTest::SetUp();
        a = &Connected("a");
        b = &Connected("b");
        (*a)->JoinOrCreateRoom("calm", {2, false});
        ASSERT_TRUE(PumpUntil([&] { return (*a)->InRoom(); }));
        (*b)->JoinOrCreateRoom("calm", {2, false});
        ASSERT_TRUE(PumpUntil([&] { return (*b)->InRoom(); }));
    }
    void ExpectPairStillWorks() {
        // Counts every call, which is enough here because the pair's room has only two seats and
        // nobody else can call into it.
        const size_t before = b->recorder.calls.size();
        ASSERT_TRUE((*a)->RemoteCall(kSpawner, "Ping", RpcTarget::Others, {}));
        EXPECT_TRUE(PumpUntil([&] { return b->recorder.calls.size() == before + 1; }));
    }
    /// A raw socket past its upgrade and hello.
    RawSocket Welcomed() {
        RawSocket s;
        // Expectations, since a function that returns a socket cannot use ASSERT; a failed step
        // still hands back a socket.
        EXPECT_TRUE(s.Connect(server->port()));
        EXPECT_EQ(s.Upgrade(), 101);
        s.SendText(kHello);
        EXPECT_NE(s.Receive(2000).find("welcome"), std::string::npos);
        return s;
    }
    Client* a = nullptr;
    Client* b = nullptr;
};

// A named way to flood a socket. The sender should stop when a frame can no longer be sent, and it
// must come to an end by itself, because the test joins its thread.
struct Flood {
    const char* name;
    std::function<void(RawSocket&)> send;
    // Gives GoogleTest a readable name to print, as a std::function has no useful text form.
    friend void PrintTo(const Flood& f, std::ostream* os) { *os << f.name; }
};

class ControlFrameFloods : public ControlFrames, public ::testing::WithParamInterface<Flood> {};

TEST_P(ControlFrameFloods, AreCutOff) {
    RawSocket s = Welcomed();
    // The flood runs on its own thread so that this one can read the socket and keep the honest
    // pair pumped meanwhile. No assertion may leave the test before the join: destroying a
    // joinable thread ends the whole process.
    std::thread flood([&] { GetParam().send(s); });
    std::string received;
    bool closed = false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!closed && Clock::now() < deadline) {
        closed = s.WaitClosed(10, &received);
        PumpFor(std::chrono::milliseconds(5));
    }
    flood.join();
    EXPECT_TRUE(closed) << GetParam().name << " was never cut off";
    // The refusal has to be readable before the close, so the client learns why it was cut off.
    EXPECT_NE(received.find("RateLimited"), std::string::npos);
    ExpectPairStillWorks();
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlFrameFloods,
                         ::testing::Values(Flood{"Pings",
                                                 [](RawSocket& s) {
                                                     // Opcode 9 is a ping; the loop ends early once the
                                                     // server has closed the connection and sending
                                                     // fails.
                                                     for (int i = 0; i < 2000; ++i) {
                                                         if (!s.SendFrame(9, "x")) return;
                                                     }
                                                 }},
                                           Flood{"UnaskedPongs",
                                                 [](RawSocket& s) {
                                                     // Opcode 10 is a pong, which may be sent without a
                                                     // ping before it, so only the number of frames is at
                                                     // fault.
                                                     for (int i = 0; i < 2000; ++i) {
                                                         if (!s.SendFrame(10, "")) return;
                                                     }
                                                 }},
                                           Flood{"EmptyContinuations",
                                                 [](RawSocket& s) {
                                                     // Opens a text message without finishing it. The
                                                     // empty continuations, opcode 0, then never end it
                                                     // and add no bytes, so a limit on message size would
                                                     // not notice them.
                                                     s.SendFrame(1, R"({"t":)", false);
                                                     for (int i = 0; i < 2000; ++i) {
                                                         if (!s.SendFrame(0, "", false)) return;
                                                     }
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlFrames, AFragmentedMessageIsReassembled) {
    RawSocket s = Welcomed();
    // None of the three pieces is valid JSON alone; only joined do they read
    // {"t":"ping","ct":2.5}, and the echoed 2.5 proves the joining.
    s.SendFrame(1, R"({"t":"ping",)", false);
    s.SendFrame(0, R"("ct":)", false);
    s.SendFrame(0, R"(2.5})", true);
    EXPECT_NE(s.Receive(2000).find(R"("ct":2.5)"), std::string::npos);
}

TEST_F(ControlFrames, TheUpgradeIsOnlyOnTheDocumentedPath) {
    // "//" and "/?x=1" are near misses of the accepted path: neither an extra slash nor a query
    // string is tolerated.
    for (const char* path : {"/admin", "/healthz", "//", "/?x=1"}) {
        RawSocket s;
        ASSERT_TRUE(s.Connect(server->port()));
        EXPECT_EQ(s.Upgrade(path), 404) << path;
    }
    // The same handshake on "/" succeeds, so the refusals above are due to the path alone.
    RawSocket s;
    ASSERT_TRUE(s.Connect(server->port()));
    EXPECT_EQ(s.Upgrade("/"), 101);
}

TEST_F(ControlFrames, ANulByteEndsNoMessageEarly) {
    RawSocket s = Welcomed();
    // The NUL is added to a std::string because a plain literal would end there. What stands
    // before it is a complete ping, so a parser that stopped at the NUL would answer with a pong.
    s.SendText(std::string(R"({"t":"ping","ct":1})") + '\0' + R"({"t":"admin"})");
    const std::string reply = s.Receive(2000);
    EXPECT_EQ(reply.find("pong"), std::string::npos) << reply;
    EXPECT_NE(reply.find(R"("code":1)"), std::string::npos) << reply;
}

}  // namespace
}  // namespace room_tests
