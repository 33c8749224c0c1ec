// The room logic in-process, without sockets: what needs many sessions or a controlled clock.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>

#include "protocol/Codec.h"
#include "protocol/Limits.h"
#include "server/JsonLog.h"
#include "server/RoomServer.h"

namespace {

/// Keeps the last message each session was sent and which sessions were closed.
struct RecordingOutbox : rooms::Outbox {
    std::map<rooms::SessionId, std::vector<nlohmann::json>> sent;
    std::set<rooms::SessionId> closed;
    void Send(rooms::SessionId id, const std::shared_ptr<const std::string>& text) override {
        sent[id].push_back(nlohmann::json::parse(*text));
    }
    void Close(rooms::SessionId id, std::string_view) override { closed.insert(id); }
};

constexpr const char* kHello = R"({"t":"hello","version":1,"app":"swingshot","game":"1.0","nick":"n","region":""})";

class RoomLogic : public ::testing::Test {
protected:
    void SetUp() override { rooms::JsonLog::SetMinimum(rooms::LogSeverity::Error); }
    void TearDown() override { rooms::JsonLog::SetMinimum(rooms::LogSeverity::Info); }
    rooms::RoomServer& Server(rooms::ServerConfig config = {}) {
        server = std::make_unique<rooms::RoomServer>(config, outbox, [this] { return now; });
        return *server;
    }
    double now = 0;
    RecordingOutbox outbox;
    std::unique_ptr<rooms::RoomServer> server;
};

/// mt19937_64's output tempering, undone: four steps, each inverted by repeating it.
uint64_t Untemper(uint64_t y) {
    y ^= y >> 43;
    y ^= (y << 37) & 0xFFF7EEE000000000ULL;
    uint64_t x = y;
    for (int i = 0; i < 4; ++i) x = y ^ ((x << 17) & 0x71D67FFFEDA60000ULL);
    y = x;
    for (int i = 0; i < 3; ++i) x = y ^ ((x >> 29) & 0x5555555555555555ULL);
    return x;
}

TEST(Untemper, InvertsTheStandardGenerator) {
    // The attack below is only meaningful if it breaks a Mersenne Twister.
    std::mt19937_64 g(12345);
    std::vector<uint64_t> out(313);
    for (auto& v : out) v = g();
    std::ostringstream state;
    for (int i = 0; i < 312; ++i) state << Untemper(out[i]) << ' ';
    state << 312;
    std::mt19937_64 clone;
    std::istringstream(state.str()) >> clone;
    EXPECT_EQ(clone(), out[312]);
}

TEST_F(RoomLogic, ServerPickedNamesCannotBePredictedFromEarlierOnes) {
    rooms::ServerConfig config;
    config.roomsPerMinute = 100000;
    config.roomsHeld = 100000;
    rooms::RoomServer& s = Server(config);
    s.OnOpen(1);
    s.OnMessage(1, kHello);
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) {
        now += 0.1;  // within the message rate limit
        s.OnMessage(1, R"({"t":"create","name":"","max":2,"visible":false})");
        s.OnMessage(1, R"({"t":"leave","inactive":false})");
        for (auto it = outbox.sent[1].rbegin(); it != outbox.sent[1].rend(); ++it) {
            if ((*it)["t"] == "joined") {
                names.push_back((*it)["room"]);
                break;
            }
        }
    }
    ASSERT_EQ(names.size(), 1000u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // At least 64 bits of hex after the prefix.
    for (const std::string& n : names) EXPECT_GE(n.size(), 17u) << n;
    // Read each name's first 16 hex digits as a generator output (either digit order) and replay
    // the generator from 312 of them: the next name must not come out.
    for (bool lowNibbleFirst : {true, false}) {
        std::vector<uint64_t> values;
        for (const std::string& n : names) {
            uint64_t v = 0;
            for (int i = 0; i < 16; ++i) {
                const uint64_t d = std::stoull(n.substr(1 + i, 1), nullptr, 16);
                v = lowNibbleFirst ? v | (d << (4 * i)) : (v << 4) | d;
            }
            values.push_back(v);
        }
        for (size_t startAt : {size_t{0}, size_t{500}}) {
            std::ostringstream state;
            for (size_t i = 0; i < 312; ++i) state << Untemper(values[startAt + i]) << ' ';
            state << 312;
            std::mt19937_64 clone;
            std::istringstream(state.str()) >> clone;
            EXPECT_NE(clone(), values[startAt + 312]);
        }
    }
    // Every hex digit position is roughly uniform (1000 names: each digit ~62 times a position).
    for (size_t pos = 1; pos < names[0].size(); ++pos) {
        std::map<char, int> counts;
        for (const std::string& n : names) counts[n[pos]] += 1;
        for (auto& [digit, count] : counts) EXPECT_LT(count, 140) << "position " << pos << " digit " << digit;
        EXPECT_GE(counts.size(), 14u) << "position " << pos;
    }
}

TEST_F(RoomLogic, AWaveOfHelloTimeoutsIsRefusedOverSeveralTicks) {
    rooms::RoomServer& s = Server();
    for (rooms::SessionId id = 1; id <= 10000; ++id) s.OnOpen(id);
    now = 10;
    s.Tick();
    const size_t first = outbox.closed.size();
    EXPECT_GT(first, 0u);
    EXPECT_LE(first, 1000u);
    for (int tick = 0; tick < 100 && outbox.closed.size() < 10000; ++tick) s.Tick();
    EXPECT_EQ(outbox.closed.size(), 10000u);
}

TEST(JoinedBound, AFullRoomAtEveryLimitFitsOneServerMessage) {
    // The worst case the limits allow: sixteen players with the longest escaped nicknames, property
    // tables and streamed values right at their byte budgets, of characters that JSON escapes.
    protocol::Joined j;
    j.room = std::string(protocol::kMaxRoomNameBytes, 'r');
    j.scene = std::string(protocol::kMaxSceneBytes, 's');
    j.token = std::string(protocol::kResumeTokenHexDigits, 'f');
    j.host = j.you = std::numeric_limits<int32_t>::max();
    j.maxPlayers = protocol::kMaxPlayersPerRoom;
    std::string nick;
    for (size_t i = 0; i < protocol::kMaxNicknameCodePoints; ++i) nick += "\xF0\x9F\x98\x80";
    // Each entry takes the longest value that still fits the player's budget.
    protocol::Table props;
    for (size_t k = 0; k < protocol::kMaxTableEntries; ++k) {
        protocol::Table bigger = props;
        size_t length = protocol::kMaxStringValueBytes + 1;
        do {
            protocol::SetEntry(bigger, "key" + std::to_string(k), std::string(--length, '\x01'));
        } while (length > 0 && protocol::EncodedBytes(bigger) > protocol::kMaxPlayerPropertyBytes);
        if (protocol::EncodedBytes(bigger) > protocol::kMaxPlayerPropertyBytes) break;
        props = bigger;
    }
    for (int p = 0; p < protocol::kMaxPlayersPerRoom; ++p) {
        j.players.push_back({std::numeric_limits<int32_t>::max() - p, nick, props, true});
    }
    size_t streamBytes = 0;
    for (int32_t obj = 0; obj < static_cast<int32_t>(protocol::kMaxRoomStreams); ++obj) {
        size_t length = protocol::kMaxStringValueBytes + 1;
        size_t cost = 0;
        do {
            cost = protocol::EncodedBytes(protocol::Value(std::string(--length, '\x01'))) +
                   protocol::kStreamEntryOverheadBytes;
        } while (length > 0 && streamBytes + cost > protocol::kMaxRoomStreamBytes);
        if (streamBytes + cost > protocol::kMaxRoomStreamBytes) break;
        streamBytes += cost;
        j.streams.emplace_back(std::numeric_limits<int32_t>::max() - obj, std::string(length, '\x01'));
    }
    ASSERT_GE(props.size(), 1u);
    ASSERT_GE(protocol::EncodedBytes(props), protocol::kMaxPlayerPropertyBytes - 8);
    const std::string text = protocol::Encode(protocol::ServerMessage{j});
    EXPECT_LE(text.size(), protocol::kMaxServerMessageBytes);
    EXPECT_LE(text.size(), protocol::kMaxJoinedBytes);
    EXPECT_TRUE(protocol::DecodeServerMessage(text).ok()) << protocol::DecodeServerMessage(text).error;
}

}  // namespace
