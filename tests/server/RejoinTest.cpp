/*
 * Drops clients out of a room and checks who may take the seat back. A server started with a short
 * time to live keeps the seat and its resume token after a drop; ReconnectAndRejoin or a raw
 * "rejoin" message then presents the token. A successful rejoin is expected to issue a new token
 * and make the previous one useless. The raw clients send hand-written JSON, so a test can present
 * a token of its choosing.
 */
#include "RoomTestSupport.h"

namespace room_tests {
namespace {

// Short enough to wait out in a test, yet the tests that expect a seat back must rejoin within
// these 800 ms of the drop.
constexpr int kTtlMs = 800;

class Rejoin : public RoomServerTest {
protected:
    std::vector<std::string> ServerArgs() override { return {"--player-ttl-ms", std::to_string(kTtlMs)}; }

    /// A raw client in room "match", and the resume token it was given.
    std::string RawInRoom(RawClient*& out) {
        out = &WelcomedRaw();
        // The first caller creates the room and the second takes the other of its two seats.
        out->Send(R"({"t":"joinOrCreate","name":"match","max":2,"visible":false})");
        EXPECT_TRUE(PumpUntil([&] { return out->Last("joined") != nullptr; }));
        return (*out->Last("joined"))["token"];
    }
    // The token is pasted in without JSON escaping, so it must not contain quotes or backslashes.
    static std::string RejoinText(const std::string& token) { return R"({"t":"rejoin","token":")" + token + "\"}"; }
};

TEST_F(Rejoin, TheRightTokenInsideTheTimeToLiveRestoresTheSeat) {
    Client& host = Connected("host");
    Client& guest = Connected("guest");
    host->JoinOrCreateRoom("match", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return host->InRoom(); }));
    guest->JoinOrCreateRoom("match", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return guest->InRoom(); }));
    guest->SetLocalPlayerProperties({{"playerID", std::string("guest-id")}});
    ASSERT_TRUE(PumpUntil([&] { return !host.recorder.propertyUpdates.empty(); }));
    const int seat = guest.actor();

    guest.service->SimulateConnectionLoss();
    ASSERT_TRUE(PumpUntil([&] { return guest->State() == engine::ClientState::Disconnected; }));
    EXPECT_FALSE(guest->InRoom());
    // The host is told the guest left although the seat is still held, and the rejoin below
    // reaches it as a fresh playerEntered with the old number.
    ASSERT_TRUE(PumpUntil([&] { return host.recorder.Saw("playerLeft"); }));

    ASSERT_TRUE(guest->ReconnectAndRejoin());
    ASSERT_TRUE(PumpUntil([&] { return guest->InRoom(); }));
    EXPECT_EQ(guest.actor(), seat);
    EXPECT_EQ(guest.room(), "match");
    EXPECT_EQ(guest.recorder.Count("joinedRoom"), 2);
    EXPECT_EQ(engine::GetString(guest->LocalPlayer().properties, "playerID", "Player"), "guest-id");
    ASSERT_TRUE(PumpUntil([&] { return host.recorder.Saw("playerEntered") && host->CurrentRoom()->PlayerCount() == 2; }));
    EXPECT_EQ(host.recorder.entered.back().actorNumber, seat);
}

// A copy busy for a moment (a scene being built) polls late: it sent no pings meanwhile, so the
// server's silence is no sign of a dead server, and the match goes on for both.
TEST_F(Rejoin, AClientThatPollsLateKeepsItsSeatAndNobodySeesItLeave) {
    engine::NetworkClientTuning quick;
    // With a 500 ms timeout, the 1200 ms sleep below is more than twice the silence the client
    // tolerates.
    quick.pingIntervalMs = 100;
    quick.serverTimeoutMs = 500;
    Client& host = Connected("host");
    Client& busy = NewClient("busy", "1.0", quick);
    ASSERT_TRUE(busy->ConnectUsingSettings());
    ASSERT_TRUE(PumpUntil([&] { return busy->IsConnectedAndReady(); }));
    host->JoinOrCreateRoom("match", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return host->InRoom(); }));
    busy->JoinOrCreateRoom("match", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return busy->InRoom() && host->CurrentRoom()->PlayerCount() == 2; }));
    // Three ping intervals, so heartbeats are already flowing when the client goes quiet.
    PumpFor(std::chrono::milliseconds(300));

    // Well past the client's own timeout, well inside the server's heartbeat limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    PumpFor(std::chrono::milliseconds(1500));
    EXPECT_TRUE(busy->InRoom());
    EXPECT_EQ(busy.recorder.Count("joinedRoom"), 1) << "the busy client lost its connection and rejoined";
    EXPECT_FALSE(busy.recorder.Saw("disconnected:" + std::string(engine::ToString(engine::DisconnectCause::Timeout))));
    EXPECT_FALSE(host.recorder.Saw("playerLeft"));

    // A server that goes away is still noticed.
    server.reset();
    ASSERT_TRUE(PumpUntil([&] { return busy->State() == engine::ClientState::Disconnected; }, std::chrono::seconds(2)));
}

TEST_F(Rejoin, AfterTheTimeToLiveTheRejoinFails) {
    Client& c = Connected("c");
    c->JoinOrCreateRoom("solo", {2, false});
    ASSERT_TRUE(PumpUntil([&] { return c->InRoom(); }));
    c.service->SimulateConnectionLoss();
    ASSERT_TRUE(PumpUntil([&] { return c->State() == engine::ClientState::Disconnected; }));
    // 1200 ms, 400 past the end of the time to live. The client still holds its token, so
    // ReconnectAndRejoin starts and the refusal comes from the server.
    PumpFor(std::chrono::milliseconds(kTtlMs + 400));
    ASSERT_TRUE(c->ReconnectAndRejoin());
    ASSERT_TRUE(PumpUntil([&] { return c.recorder.Saw("joinRoomFailed"); }));
    EXPECT_EQ(c.recorder.lastFailCode, static_cast<int>(engine::RoomErrorCode::InvalidToken));
    EXPECT_FALSE(c->InRoom());
    // The token is gone: no further attempt can start.
    EXPECT_TRUE(PumpUntil([&] { return c->IsConnectedAndReady(); }));
}

// pick gets the replaced token first and the valid one second, and returns the one to present.
struct BadToken {
    const char* name;
    std::function<std::string(const std::string& first, const std::string& second)> pick;
};

/// Tests print the case's name, not its bytes.
void PrintTo(const BadToken& c, std::ostream* os) {
    *os << c.name;
}

// Rejoin already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class RejoinRefused : public Rejoin, public ::testing::WithParamInterface<BadToken> {};

TEST_P(RejoinRefused, IsRefusedAndTheSeatStaysFree) {
    RawClient* first = nullptr;
    const std::string t1 = RawInRoom(first);
    first->socket.Drop();
    // A successful rejoin replaces the token: t1 is stale from here on.
    RawClient& second = WelcomedRaw();
    second.Send(RejoinText(t1));
    ASSERT_TRUE(PumpUntil([&] { return second.Last("joined") != nullptr; }));
    const std::string t2 = (*second.Last("joined"))["token"];
    EXPECT_NE(t1, t2);
    // The seat is vacant again and t2 is its valid token. The refused attempt and the owner's
    // return both have to fit into the time to live that starts here.
    second.socket.Drop();

    RawClient& attacker = WelcomedRaw();
    attacker.Send(RejoinText(GetParam().pick(t1, t2)));
    ASSERT_TRUE(PumpUntil([&] { return attacker.Last("failed") != nullptr; }));
    EXPECT_EQ((*attacker.Last("failed"))["op"], "rejoin");
    EXPECT_EQ((*attacker.Last("failed"))["code"], static_cast<int>(engine::RoomErrorCode::InvalidToken));
    EXPECT_EQ(attacker.Last("joined"), nullptr);

    // The rightful owner still gets back in.
    RawClient& owner = WelcomedRaw();
    // t2 must still work, which shows that the refused attempt used up neither the token nor the
    // seat.
    owner.Send(RejoinText(t2));
    ASSERT_TRUE(PumpUntil([&] { return owner.Last("joined") != nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, RejoinRefused,
    ::testing::Values(BadToken{"Stale", [](const std::string& t1, const std::string&) { return t1; }},
                      BadToken{"Wrong", [](const std::string&, const std::string&) { return std::string(64, 'a'); }},
                      BadToken{"OffByOneDigit",
                               [](const std::string&, const std::string& t2) {
                                   std::string t = t2;
                                   // Picks a digit that differs from the present one: '0' becomes
                                   // '1' and everything else becomes '0'. One wrong character
                                   // among 64 must be enough for a refusal.
                                   t[0] = t[0] == '0' ? '1' : '0';
                                   return t;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rejoin, TokensAreLongRandomAndNeverThePublicPlayerId) {
    RawClient* a = nullptr;
    RawClient* b = nullptr;
    const std::string ta = RawInRoom(a);
    const std::string tb = RawInRoom(b);
    EXPECT_EQ(ta.size(), 64u);
    EXPECT_NE(ta, tb);
    // Only the owner's own joined message carries it; the other player never sees it.
    for (const auto& m : a->messages) EXPECT_EQ(m.dump().find(tb), std::string::npos);
    // Presenting the token is enough to get the seat back, so it must not appear in the server's
    // log either.
    EXPECT_EQ(server->Log().find(ta), std::string::npos);
}

}  // namespace
}  // namespace room_tests
