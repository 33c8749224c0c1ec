/*
 * Plays two-player rooms end to end: engine clients talk to a real server process, and each test
 * compares what one client did with what the recorders noted. The fixture connects `host` and then
 * `guest` and seats both in the same two-seat room before a test body runs. Messages move while
 * the test pumps, so an expected effect is awaited with PumpUntil, while an effect that must not
 * appear is checked after PumpFor or after a later message has arrived. Refusals are read from the
 * captured log, so the capture has to exist before the refused call.
 */
#include "RoomTestSupport.h"

namespace room_tests {
namespace {

using engine::NetTable;
using engine::NetValue;
using engine::RpcTarget;

/// Two clients in one random room: `host` created it, `guest` joined.
class InRoom : public RoomServerTest {
protected:
    void SetUp() override {
        // The base set-up starts the server and the reactor, and Connected needs both.
        RoomServerTest::SetUp();
        host = &Connected("host");
        guest = &Connected("guest");
        (*host)->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
        // The host has to be seated before the guest asks, so that the guest's request finds a
        // room with a free seat instead of creating a second one.
        ASSERT_TRUE(PumpUntil([&] { return (*host)->InRoom(); }));
        (*guest)->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
        // Two conditions, because the clients learn of the join separately: the guest may be in
        // the room before the host's own copy counts two players.
        ASSERT_TRUE(PumpUntil([&] { return (*guest)->InRoom() && (*host)->CurrentRoom()->PlayerCount() == 2; }));
        (*host)->SetAutomaticallySyncScene(true);
        (*guest)->SetAutomaticallySyncScene(true);
    }
    // Both point at clients owned by the fixture's `clients` list. They stay valid when a test
    // connects more clients, since the list holds each one through its own pointer.
    Client* host = nullptr;
    Client* guest = nullptr;
};

TEST_F(InRoom, PropertiesReachTheOtherClientInOrder) {
    const NetTable props = {{"skinIndex", int32_t{3}}, {"playerID", std::string("AAAAAAAAAAAAAAAAAAAAAA==")},
                            {"numTrophies", int32_t{120}}};
    ASSERT_TRUE((*guest)->SetLocalPlayerProperties(props));
    ASSERT_TRUE(PumpUntil([&] { return !host->recorder.propertyUpdates.empty(); }));
    // These names refer into the recorder's vector, so they are used before the next pump, which
    // could append to it and move its elements.
    const auto& [player, changed] = host->recorder.propertyUpdates[0];
    EXPECT_EQ(player.actorNumber, guest->actor());
    EXPECT_EQ(changed, props);
    const engine::RoomPlayer* seen = (*host)->CurrentRoom()->FindPlayer(guest->actor());
    ASSERT_NE(seen, nullptr);
    // The fallback differs from the value sent: a lost property would read 1 here, not 120.
    EXPECT_EQ(engine::GetInt(seen->properties, "numTrophies", 1), 120);
    EXPECT_EQ(engine::GetString(seen->properties, "playerID", "Player"), "AAAAAAAAAAAAAAAAAAAAAA==");
    // The sender is notified of its own change as well, and its local table is read after that.
    ASSERT_TRUE(PumpUntil([&] { return !guest->recorder.propertyUpdates.empty(); }));
    EXPECT_EQ(engine::GetInt((*guest)->LocalPlayer().properties, "skinIndex", 0), 3);
}

TEST_F(InRoom, RemoteCallsReachAllOrOthersWithTheSendersActor) {
    // One argument of several kinds each, to show that types survive the trip. The fractions 0.5
    // and 1.5 are exact in binary, so comparing with == is sound.
    const std::vector<NetValue> spawnArgs = {engine::Vec3(1, 2, 3), engine::Vec3(1, 1, 1), std::string("+20"),
                                             engine::Color(1, 0.5f, 0, 1), engine::Color::Black(),
                                             engine::Vec3(0, 5, 0), 1.5f, 0.0f};
    ASSERT_TRUE((*host)->RemoteCall(kSpawner, "SpawnRPC", RpcTarget::All, spawnArgs));
    // RpcTarget::All includes the caller, so the host's own recorder must get the call too.
    ASSERT_TRUE(PumpUntil([&] { return host->recorder.calls.size() == 1 && guest->recorder.calls.size() == 1; }));
    for (Client* c : {host, guest}) {
        EXPECT_EQ(c->recorder.calls[0].method, "SpawnRPC");
        EXPECT_EQ(c->recorder.calls[0].args, spawnArgs);
        EXPECT_EQ(c->recorder.calls[0].sender, host->actor());
    }
    ASSERT_TRUE((*guest)->RemoteCall(kSpawner, "OpponentWantsRematch", RpcTarget::Others, {}));
    ASSERT_TRUE(PumpUntil([&] { return host->recorder.calls.size() == 2; }));
    EXPECT_EQ(host->recorder.calls[1].method, "OpponentWantsRematch");
    EXPECT_EQ(host->recorder.calls[1].sender, guest->actor());
    // The host already has the call, so an echo to the guest would be under way by now. The extra
    // pumping gives it time to show up as a second entry.
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_EQ(guest->recorder.calls.size(), 1u);
}

TEST_F(InRoom, AForgedSenderOrPlayerIsIgnored) {
    RawClient& raw = WelcomedRaw();
    // A third seat in a fresh room of three, so the raw client can try to speak for "host".
    (*host)->LeaveRoom(false);
    (*guest)->LeaveRoom(false);
    // Out of the room only once the server's "left" arrives: a join before it would be refused.
    ASSERT_TRUE(PumpUntil([&] { return host->recorder.Saw("leftRoom") && guest->recorder.Saw("leftRoom"); }));
    (*host)->JoinOrCreateRoom("three", {3, false});
    ASSERT_TRUE(PumpUntil([&] { return (*host)->InRoom(); }));
    raw.Send(R"({"t":"joinOrCreate","name":"three","max":3,"visible":false})");
    ASSERT_TRUE(PumpUntil([&] { return raw.Last("joined") != nullptr; }));
    // The server's "joined" reply tells the raw client its real actor number, which the checks
    // below compare with the number claimed in the messages.
    const int rawActor = (*raw.Last("joined"))["you"];
    // The added "from" field claims the host's number. The message is otherwise a normal call on
    // object 7, so it is delivered and its recorded sender can be inspected.
    raw.Send(R"({"t":"rpc","obj":7,"method":"SpawnRPC","others":true,"args":[],"from":)" +
             std::to_string(host->actor()) + "}");
    raw.Send(R"({"t":"props","props":[["numTrophies",["i",9999]]],"actor":)" + std::to_string(host->actor()) + "}");
    ASSERT_TRUE(PumpUntil([&] { return !host->recorder.calls.empty() && !host->recorder.propertyUpdates.empty(); }));
    EXPECT_EQ(host->recorder.calls[0].sender, rawActor);
    EXPECT_EQ(host->recorder.propertyUpdates[0].first.actorNumber, rawActor);
    // The host never set this property, so the fallback 1 comes back. Had the claimed actor been
    // believed, this would read 9999.
    EXPECT_EQ(engine::GetInt((*host)->LocalPlayer().properties, "numTrophies", 1), 1);
}

TEST_F(InRoom, AGuestsSynchronisedLoadIsRefusedAndTheHostsIsRepeatedOnTheGuest) {
    engine::LogCapture log;
    // The refusal is already known from the return value. The pumping after it shows that neither
    // client loads the scene later.
    EXPECT_FALSE((*guest)->LoadLevel("GameScene"));
    PumpFor(std::chrono::milliseconds(150));
    EXPECT_TRUE(host->loads.empty());
    EXPECT_TRUE(guest->loads.empty());
    EXPECT_TRUE(log.Contains("refused load"));

    ASSERT_TRUE((*host)->LoadLevel("GameScene"));
    // Checked without pumping: the host runs its own load hook inside LoadLevel, while the guest's
    // load has to arrive over the network.
    EXPECT_EQ(host->loads, std::vector<std::string>{"GameScene"});
    ASSERT_TRUE(PumpUntil([&] { return !guest->loads.empty(); }));
    EXPECT_EQ(guest->loads, std::vector<std::string>{"GameScene"});
}

TEST_F(InRoom, WithoutAutomaticSceneSyncTheGuestStaysInItsScene) {
    (*guest)->SetAutomaticallySyncScene(false);
    ASSERT_TRUE((*host)->LoadLevel("GameScene"));
    // Sent after the load on the same connection, so once the marker has reached the guest, the
    // scene change ahead of it has had its chance to act. This replaces a fixed wait.
    ASSERT_TRUE((*host)->RemoteCall(kSpawner, "Marker", RpcTarget::Others, {}));
    ASSERT_TRUE(PumpUntil([&] { return !guest->recorder.calls.empty(); }));
    EXPECT_TRUE(guest->loads.empty());
}

TEST_F(InRoom, AGuestMayNotChangeVisibility) {
    engine::LogCapture log;
    (*guest)->SetRoomVisible(false);
    Client& third = Connected("third");
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(log.Contains("refused visible"));
    EXPECT_TRUE((*host)->CurrentRoom()->isVisible);
    // The room is full but still visible; a third player gets a room of its own.
    third->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
    ASSERT_TRUE(PumpUntil([&] { return third->InRoom(); }));
    // The first room has both of its two seats taken, so the third client must end up under
    // another room name.
    EXPECT_NE(third.room(), host->room());
}

TEST_F(InRoom, WhenTheHostLeavesTheHostSwitches) {
    ASSERT_TRUE((*host)->LeaveRoom(false));
    // The two events land on different clients and in no fixed order, so both are awaited
    // together.
    ASSERT_TRUE(PumpUntil([&] { return host->recorder.Saw("leftRoom") && guest->recorder.Saw("hostSwitched"); }));
    EXPECT_FALSE((*host)->InRoom());
    // Leaving a room keeps the connection: the host is out of the room but can still join another.
    EXPECT_TRUE((*host)->IsConnectedAndReady());
    EXPECT_TRUE((*guest)->IsHost());
    ASSERT_EQ(guest->recorder.hostSwitches.size(), 1u);
    EXPECT_EQ(guest->recorder.hostSwitches[0].actorNumber, guest->actor());
    ASSERT_EQ(guest->recorder.left.size(), 1u);
    EXPECT_EQ(guest->recorder.left[0].nickname, "host");
    EXPECT_EQ((*guest)->CurrentRoom()->PlayerCount(), 1);
}

TEST_F(InRoom, ADroppedSocketShowsPlayerLeftRoomToTheOther) {
    host->service->SimulateConnectionLoss();
    ASSERT_TRUE(PumpUntil([&] { return guest->recorder.Saw("playerLeft"); }));
    EXPECT_EQ(guest->recorder.left[0].nickname, "host");
    // Read without another pump, so the guest must already be host by the end of the round that
    // reported the departure.
    EXPECT_TRUE((*guest)->IsHost());
    ASSERT_TRUE(PumpUntil([&] { return host->recorder.Saw("disconnected:ConnectionLost"); }));
    EXPECT_EQ((*host)->State(), engine::ClientState::Disconnected);
}

TEST_F(InRoom, StreamedValuesGoFromTheOwnerOnlyAndReachLateJoiners) {
    const int32_t ball = (*guest)->AllocateObjectId();
    // Object ids carry their owner in the thousands: for actor 2, an id such as 2001 gives 2001 /
    // 1000 = 2.
    EXPECT_EQ(ball / 1000, guest->actor());
    host->service->RegisterNetworkObject(ball, host->recorder);
    ASSERT_TRUE((*guest)->SendStreamValue(ball, int32_t{42}));
    ASSERT_TRUE(PumpUntil([&] { return !host->recorder.streamed.empty(); }));
    EXPECT_EQ(host->recorder.streamed[0].first, NetValue(int32_t{42}));
    EXPECT_EQ(host->recorder.streamed[0].second, guest->actor());
    EXPECT_EQ((*host)->LastStreamValue(ball), NetValue(int32_t{42}));

    // The host may not write the guest's ball.
    engine::LogCapture log;
    // The guest needs a handler of its own here. Without one, the empty `streamed` list below
    // would prove nothing, and the destroy could not be counted.
    guest->service->RegisterNetworkObject(ball, guest->recorder);
    (*host)->SendStreamValue(ball, int32_t{-1});
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(guest->recorder.streamed.empty());
    EXPECT_TRUE(log.Contains("refused stream"));

    ASSERT_TRUE((*guest)->NetworkDestroy(ball));
    ASSERT_TRUE(PumpUntil([&] { return host->recorder.destroyed == 1 && guest->recorder.destroyed == 1; }));
    // Destroying the object also drops its remembered value, so a later lookup gives an empty
    // optional instead of 42.
    EXPECT_FALSE((*host)->LastStreamValue(ball).has_value());
}

TEST_F(InRoom, TheSharedClockAgreesBetweenClients) {
    PumpFor(std::chrono::milliseconds(1200));
    const double a = (*host)->Time();
    const double b = (*guest)->Time();
    // The clocks are read back to back with no pumping between, so the difference is almost
    // entirely disagreement between the clients. A gap of 0.04 s passes and 0.06 s fails.
    EXPECT_NEAR(a, b, 0.05);
    EXPECT_GT((*host)->RoundTripSeconds(), 0.0);
}

}  // namespace
}  // namespace room_tests
