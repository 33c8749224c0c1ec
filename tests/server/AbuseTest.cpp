/*
 * Runs misbehaving clients against a room server and checks that only the offender pays for it.
 * The fixture seats two ordinary clients, a and b, in a hidden room for three, so one seat stays
 * free for the offender. A test then misbehaves through a raw connection or a stopped probe
 * process, waits for the refusal, the close or the playerLeft event, and, where a welcomed client
 * was cut off, ends with a remote call from a to b to show the room still works. The
 * malformed-message cases run without the pair and expect the opposite outcome: an error reply on
 * a connection that stays open.
 */
#include "RoomTestSupport.h"

namespace room_tests {
namespace {

/// A well-behaved pair in one room, to show that an offender's punishment does not reach them.
class Abuse : public RoomServerTest {
protected:
    std::vector<std::string> ServerArgs() override {
        // The limits are low so that offences show quickly: 300 messages at once far exceed a
        // burst of 80, and a silent peer is due to be dropped after about a second.
        return {"--rate-limit", "40", "--rate-burst", "80", "--heartbeat-timeout-ms", "1000"};
    }
    void SetUp() override {
        RoomServerTest::SetUp();
        a = &Connected("a");
        b = &Connected("b");
        (*a)->JoinOrCreateRoom("calm", {3, false});
        // A failed assertion here leaves SetUp early, and GoogleTest then skips the test body, so
        // tests may use a and b without checking them.
        ASSERT_TRUE(PumpUntil([&] { return (*a)->InRoom(); }));
        (*b)->JoinOrCreateRoom("calm", {3, false});
        ASSERT_TRUE(PumpUntil([&] { return (*b)->InRoom(); }));
    }
    /// The pair still exchanges remote calls.
    void ExpectPairStillWorks() {
        // Counts only "Ping" calls, so other calls that b has received, such as the "Bulk" ones in
        // the slow-reader test, cannot satisfy or upset the check.
        const auto pings = [&] {
            return std::count_if(b->recorder.calls.begin(), b->recorder.calls.end(),
                                 [](const Recorder::Call& c) { return c.method == "Ping"; });
        };
        const auto before = pings();
        // A failed assertion returns from this helper only; the calling test is marked as failed
        // but carries on.
        ASSERT_TRUE((*a)->RemoteCall(kSpawner, "Ping", engine::RpcTarget::Others, {}));
        EXPECT_TRUE(PumpUntil([&] { return pings() == before + 1; }));
        EXPECT_TRUE((*a)->InRoom());
        EXPECT_TRUE((*b)->InRoom());
    }
    Client* a = nullptr;
    Client* b = nullptr;
};

TEST_F(Abuse, AnOversizedFrameCutsOffOnlyTheSender) {
    RawClient& r = WelcomedRaw();
    r.Send(R"({"t":"joinOrCreate","name":"calm","max":3,"visible":false})");
    ASSERT_TRUE(PumpUntil([&] { return r.Last("joined") != nullptr; }));
    // The call is well-formed JSON from a seated member, addressed to the others, so its size is
    // the only reason to reject it.
    r.Send(R"({"t":"rpc","obj":7,"method":"Big","others":true,"args":[["s",")" + std::string(5000, 'x') + "\"]]}");
    ASSERT_TRUE(PumpUntil([&] { return r.closed; }));
    // Must come before the helper below, whose Ping would put a call in this list.
    EXPECT_TRUE(b->recorder.calls.empty());
    ASSERT_TRUE(PumpUntil([&] { return b->recorder.Saw("playerLeft"); }));
    ExpectPairStillWorks();
    EXPECT_NE(server->Log().find("MessageTooLarge"), std::string::npos);
}

TEST_F(Abuse, AFloodCutsOffOnlyTheFlooder) {
    RawClient& r = WelcomedRaw();
    // All the pings are queued without pumping in between, so the allowance has almost no time to
    // refill.
    for (int i = 0; i < 300; ++i) r.Send(R"({"t":"ping","ct":0})");
    ASSERT_TRUE(PumpUntil([&] { return r.closed; }));
    ASSERT_NE(r.Last("refused"), nullptr);
    EXPECT_EQ((*r.Last("refused"))["code"], "RateLimited");
    // The bound is the burst of 80 plus one for refill; at 40 a second, one more message is earned
    // every 25 ms.
    EXPECT_LE(r.CountOf("pong"), 81);
    ExpectPairStillWorks();
}

TEST_F(Abuse, AFrozenPeerIsDroppedByHeartbeatAndTheOthersSeeItLeave) {
    // A probe process that joins the room and then stops answering, as a phone that lost coverage.
    const std::string log = "/tmp/swingshot-probe-" + std::to_string(::getpid()) + ".log";
    // A separate process is needed because it can be stopped whole. While it is stopped, the
    // kernel keeps its TCP connection open, so the server sees silence and not a disconnect.
    const pid_t probe = ServerProcess::Spawn(
        {SWINGSHOT_BINARY_DIR "/server/swingshot-probe", "--room", "calm", "--players", "3", "--stay", "--timeout",
         "30", "--nickname", "frozen"},
        "/dev/null", log, {"SWINGSHOT_ROOMS_REGIONS=local=" + server->address()});
    ASSERT_TRUE(PumpUntil([&] { return (*a)->CurrentRoom()->PlayerCount() == 3; }, std::chrono::seconds(10)));
    ::kill(probe, SIGSTOP);
    const auto stopped = Clock::now();
    // The wait is longer than the 3000 ms allowed below, so a drop after, say, four seconds is
    // reported as too slow and not as never seen.
    ASSERT_TRUE(PumpUntil([&] { return a->recorder.Saw("playerLeft"); }, std::chrono::seconds(5)));
    const auto noticed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopped);
    ::kill(probe, SIGKILL);
    ::waitpid(probe, nullptr, 0);
    std::remove(log.c_str());
    EXPECT_EQ(a->recorder.left.back().nickname, "frozen");
    EXPECT_LT(noticed.count(), 3000);
    ExpectPairStillWorks();
}

// One bad message. The name becomes part of the test's name, so it must be unique among the cases
// and made of letters and digits only.
struct Malformed {
    const char* name;
    std::string text;
};

/// Tests print the case's name, not its bytes.
void PrintTo(const Malformed& c, std::ostream* os) {
    *os << c.name;
}

class MalformedMessages : public RoomServerTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedMessages, GetAnErrorAndTheConnectionStays) {
    RawClient& r = WelcomedRaw();
    r.Send(GetParam().text);
    // Waiting for either outcome makes a closed connection fail on the next line at once and not
    // after the full timeout.
    ASSERT_TRUE(PumpUntil([&] { return r.Last("failed") != nullptr || r.closed; }));
    ASSERT_FALSE(r.closed);
    EXPECT_EQ((*r.Last("failed"))["code"], static_cast<int>(engine::RoomErrorCode::BadMessage));
    EXPECT_FALSE((*r.Last("failed"))["message"].get<std::string>().empty());
    // A valid ping after the error shows that the server still handles messages on this
    // connection, not merely that the socket is open.
    r.Send(R"({"t":"ping","ct":1.5})");
    ASSERT_TRUE(PumpUntil([&] { return r.Last("pong") != nullptr; }));
    EXPECT_NE(HttpGet(server->port(), "/healthz").find("200 OK"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedMessages,
    ::testing::Values(
        Malformed{"NotJson", "{nope"}, Malformed{"NotAnObject", "[1,2,3]"}, Malformed{"NoType", R"({"x":1})"},
        Malformed{"UnknownType", R"({"t":"teleport"})"}, Malformed{"MissingField", R"({"t":"joinRandom"})"},
        Malformed{"WrongFieldType", R"({"t":"joinRandom","max":"two"})"},
        Malformed{"PlayerLimitOutOfRange", R"({"t":"joinRandom","max":1000})"},
        Malformed{"IntOverflow", R"({"t":"rpc","obj":99999999999,"method":"M","others":false,"args":[]})"},
        Malformed{"RoomNameWithSlash", R"({"t":"joinOrCreate","name":"../etc","max":2,"visible":false})"},
        Malformed{"RoomNameTooLong",
                  R"({"t":"joinOrCreate","name":")" + std::string(33, 'a') + R"(","max":2,"visible":false})"},
        Malformed{"NicknameWithControl", "{\"t\":\"nick\",\"nick\":\"a\\u0007b\"}"},
        Malformed{"NicknameLoneSurrogate", R"({"t":"nick","nick":"\ud800"})"},
        Malformed{"MethodNotAnIdentifier", R"({"t":"rpc","obj":1,"method":"a b","others":false,"args":[]})"},
        Malformed{"UnknownValueTag", R"({"t":"rpc","obj":1,"method":"M","others":false,"args":[["q",1]]})"},
        Malformed{"FloatOutOfRange", R"({"t":"rpc","obj":1,"method":"M","others":false,"args":[["f",1e300]]})"},
        Malformed{"VectorOfTwo", R"({"t":"rpc","obj":1,"method":"M","others":false,"args":[["v",[1,2]]]})"},
        Malformed{"DuplicateKey", R"({"t":"props","props":[["a",["i",1]],["a",["i",2]]]})"},
        Malformed{"TooManyArgs", R"({"t":"rpc","obj":1,"method":"M","others":false,"args":[)" +
                                     [] {
                                         std::string s;
                                         // Builds 17 integer arguments; the comma is left out
                                         // before the first, so the list stays valid JSON and only
                                         // its length is wrong.
                                         for (int i = 0; i < 17; ++i) s += std::string(i ? "," : "") + R"(["i",1])";
                                         return s;
                                     }() +
                                     "]}"},
        Malformed{"SecondHello", kHello}, Malformed{"ShortToken", R"({"t":"rejoin","token":"abc"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Abuse, AnythingButHelloFirstIsRefused) {
    RawClient& r = NewRaw();
    // The socket must be open before the first message is sent, as NewRaw does not wait for that.
    ASSERT_TRUE(PumpUntil([&] { return r.open; }));
    r.Send(R"({"t":"joinRandom","max":2})");
    ASSERT_TRUE(PumpUntil([&] { return r.closed; }));
    ASSERT_NE(r.Last("refused"), nullptr);
    EXPECT_EQ((*r.Last("refused"))["code"], "BadHello");
}

TEST_F(Abuse, ASilentConnectionIsClosedAfterTheHelloTimeout) {
    RawClient& r = NewRaw();
    ASSERT_TRUE(PumpUntil([&] { return r.open; }));
    // No argument in this fixture sets the hello timeout, so the server's default has to run out
    // within these six seconds.
    ASSERT_TRUE(PumpUntil([&] { return r.closed; }, std::chrono::seconds(6)));
    ASSERT_NE(r.Last("refused"), nullptr);
    EXPECT_EQ((*r.Last("refused"))["code"], "HelloTimeout");
}

}  // namespace
}  // namespace room_tests

namespace room_tests {
namespace {

TEST_F(Abuse, ATextFrameThatIsNotUtf8ClosesOnlyThatConnection) {
    RawClient& r = WelcomedRaw();
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte. Unlike the
    // malformed messages above, this breaks the WebSocket rules for text frames, so the connection
    // itself is closed.
    r.Send("{\"t\":\"nick\",\"nick\":\"\xC3\x28\"}");
    ASSERT_TRUE(PumpUntil([&] { return r.closed; }));
    ExpectPairStillWorks();
}

/// A server that never drops a silent peer by heartbeat, so only the send queue can catch it.
class SlowReader : public Abuse {
protected:
    std::vector<std::string> ServerArgs() override {
        // The high rate limit lets a send its bulk calls unpunished, and the 60-second heartbeat
        // outlasts the test, so neither can be what removes the probe.
        return {"--rate-limit", "100000", "--rate-burst", "100000", "--heartbeat-timeout-ms", "60000",
                "--send-queue-bytes", "65536"};
    }
};

TEST_F(SlowReader, AClientThatStopsReadingIsCutOffWhenItsQueueFills) {
    const std::string log = "/tmp/swingshot-probe-slow-" + std::to_string(::getpid()) + ".log";
    const pid_t probe = ServerProcess::Spawn(
        {SWINGSHOT_BINARY_DIR "/server/swingshot-probe", "--room", "calm", "--players", "3", "--stay", "--timeout",
         "30", "--nickname", "slow"},
        "/dev/null", log, {"SWINGSHOT_ROOMS_REGIONS=local=" + server->address()});
    ASSERT_TRUE(PumpUntil([&] { return (*a)->CurrentRoom()->PlayerCount() == 3; }, std::chrono::seconds(10)));
    ::kill(probe, SIGSTOP);
    // Large remote calls to the room until the stopped reader's kernel buffers and queue are full.
    std::vector<engine::NetValue> args(14, std::string(250, 'x'));
    bool cut = false;
    // Each call carries 14 × 250 = 3500 bytes of text, so about 19 unsent calls fill the
    // 65536-byte queue once the kernel's buffers are full. The loop gives up after 2000 calls,
    // about 7 MB.
    for (int burst = 0; burst < 100 && !cut; ++burst) {
        for (int i = 0; i < 20; ++i) ASSERT_TRUE((*a)->RemoteCall(kSpawner, "Bulk", engine::RpcTarget::Others, args));
        // Pumping also lets b read its share of the calls; otherwise b's own queue would grow as
        // well.
        PumpFor(std::chrono::milliseconds(20));
        cut = a->recorder.Saw("playerLeft");
    }
    ::kill(probe, SIGKILL);
    ::waitpid(probe, nullptr, 0);
    std::remove(log.c_str());
    // Checked only after the probe has been killed and reaped, so this failure leaves no stopped
    // process behind.
    ASSERT_TRUE(cut) << "the stopped reader was never cut off";
    EXPECT_EQ(a->recorder.left.back().nickname, "slow");
    // The log must name the full queue, which rules out the other reasons for dropping a peer.
    EXPECT_NE(server->Log().find("SendQueueFull"), std::string::npos);
    ExpectPairStillWorks();
}

}  // namespace
}  // namespace room_tests
