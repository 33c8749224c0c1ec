/*
 * Checks the wire codec and the text rules without a server. Messages go through Encode and the
 * matching decoder and must come back equal, while oversized and deeply nested input must yield an
 * error instead of a message. The text rules are plain functions over a string, run from a table
 * of accepted and refused cases at the end.
 */
#include <gtest/gtest.h>

#include "protocol/Codec.h"
#include "protocol/Limits.h"
#include "protocol/TextRules.h"

namespace {

using namespace protocol;

// Variant is deduced from the decoder passed in, so the same helper serves both directions. A
// failed decode returns a default T, which lets the caller's comparisons run and fail rather than
// reading a message that isn't there.
template <typename Variant, typename T>
T RoundTrip(const T& m, Decoded<Variant> (*decode)(std::string_view)) {
    const std::string text = Encode(Variant{m});
    Decoded<Variant> d = decode(text);
    EXPECT_TRUE(d.ok()) << text << ": " << d.error;
    if (!d.ok()) return T{};
    EXPECT_TRUE(std::holds_alternative<T>(*d.message)) << text;
    return std::get<T>(*d.message);
}

TEST(Protocol, EveryValueTypeSurvivesARoundTripExactly) {
    RpcRequest m;
    m.object = 1234;
    m.method = "SpawnRPC";
    m.toOthers = false;
    // The smallest int32_t is built by subtraction because 2147483648 does not fit an int before
    // the minus sign applies. 0.1f has no exact binary form, so the equality below holds only if
    // the text carries enough digits to recover the same float.
    m.args = {true, int32_t{-2147483647 - 1}, 0.1f, std::string("回合 +20"), Vec3{1.5f, -2.25f, 1e-7f},
              Color{1, 0.5f, 0.25f, 0}};
    const RpcRequest back = RoundTrip(m, DecodeClientMessage);
    EXPECT_EQ(back.args, m.args);
    EXPECT_EQ(back.object, 1234);
    EXPECT_EQ(back.method, "SpawnRPC");
}

TEST(Protocol, TablesKeepTheirOrder) {
    SetProperties m;
    // The keys run in reverse alphabetical order, so a codec that sorted them would hand back a
    // different sequence.
    m.properties = {{"skinIndex", int32_t{3}}, {"playerID", std::string("id")}, {"numTrophies", int32_t{7}}};
    EXPECT_EQ(RoundTrip(m, DecodeClientMessage).properties, m.properties);
}

TEST(Protocol, ServerMessagesRoundTrip) {
    Joined j;
    j.room = "abcd537";
    j.maxPlayers = 2;
    j.visible = false;
    j.created = true;
    j.host = 1;
    j.scene = "GameScene";
    j.you = 2;
    j.token = std::string(64, 'f');
    j.players = {PlayerInfo{1, "Ann", {{"skinIndex", int32_t{1}}}, false}, PlayerInfo{2, "你", {}, true}};
    j.streams = {{2001, int32_t{40}}};
    const Joined back = RoundTrip(j, DecodeServerMessage);
    EXPECT_EQ(back.players, j.players);
    EXPECT_EQ(back.streams, j.streams);
    EXPECT_EQ(back.token, j.token);
    EXPECT_EQ(back.scene, "GameScene");
    const Pong p = RoundTrip(Pong{12.5, 99.25}, DecodeServerMessage);
    EXPECT_EQ(p.serverTime, 99.25);
}

TEST(Protocol, OversizedTextIsRejectedBeforeParsing) {
    // One byte over the limit. Blank text is no valid message either, so the search for "exceeds"
    // tells the size refusal from a parse error.
    const std::string text(kMaxMessageBytes + 1, ' ');
    const auto d = DecodeClientMessage(text);
    EXPECT_FALSE(d.ok());
    EXPECT_NE(d.error.find("exceeds"), std::string::npos);
}

TEST(Protocol, DeepNestingIsAnErrorNotACrash) {
    const std::string text = std::string(2000, '[') + std::string(2000, ']');
    EXPECT_FALSE(DecodeClientMessage(text).ok());
}

// The name becomes part of the gtest test name, so it must be unique and hold only letters, digits
// and underscores.
struct TextCase {
    const char* name;
    const char* text;
    bool (*rule)(std::string_view);
    bool valid;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextRulesTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextRulesTable, AcceptsOnlyWhatTheRuleAllows) {
    EXPECT_EQ(GetParam().rule(GetParam().text), GetParam().valid) << "'" << GetParam().text << "'";
}

// The 32 and 33 character room names pin the upper bound from both sides. Empty text is valid for
// a nickname or region but not for a room name.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextRulesTable,
    ::testing::Values(
        TextCase{"RoomNamePlain", "abcd537", IsValidRoomName, true},
        TextCase{"RoomNameEmpty", "", IsValidRoomName, false},
        TextCase{"RoomNameSlash", "a/b", IsValidRoomName, false},
        TextCase{"RoomNameSpace", "a b", IsValidRoomName, false},
        TextCase{"RoomName32Chars", "abcdefghijklmnopqrstuvwxyz012345", IsValidRoomName, true},
        TextCase{"RoomName33Chars", "abcdefghijklmnopqrstuvwxyz0123456", IsValidRoomName, false},
        TextCase{"NicknameChinese", "选手你", IsValidNickname, true},
        TextCase{"NicknameEmpty", "", IsValidNickname, true},
        TextCase{"NicknameTab", "tab\there", IsValidNickname, false},
        TextCase{"NicknameSurrogateHalf", "\xED\xA0\x80", IsValidNickname, false},
        TextCase{"NicknameOverlongSlash", "\xC0\xAF", IsValidNickname, false},
        TextCase{"NicknameCutCharacter", "\xE4\xBD", IsValidNickname, false},
        TextCase{"Nickname33Chars", "123456789012345678901234567890123", IsValidNickname, false},
        TextCase{"RegionWithSuffix", "eu/x", IsValidRegion, true},
        TextCase{"RegionEmpty", "", IsValidRegion, true},
        TextCase{"RegionSpace", "eu x", IsValidRegion, false},
        TextCase{"MethodName", "SpawnRPC", IsValidMethod, true},
        TextCase{"MethodLeadingDigit", "9lives", IsValidMethod, false},
        TextCase{"SceneName", "GameScene", IsValidSceneName, true},
        TextCase{"SceneNameDotDot", "../x", IsValidSceneName, false},
        TextCase{"IdentVersion", "1.0", IsValidIdent, true},
        TextCase{"IdentSemicolon", "1.0;rm", IsValidIdent, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
