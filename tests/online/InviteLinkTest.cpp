/*
 * Fixes the contract of invite links: which ones are accepted, what a link carries, and how its
 * region is compared with or turned into one to connect to. Tables drive the parser and the region
 * comparison, one named case per rule. GenRoomLink is tested against ParseInviteLink, so writer
 * and reader must agree on the same limits, and generated private room names must pass the same
 * room check.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "online/InviteLink.h"
#include "online/PrivateRoomName.h"

namespace swingshot {
namespace {

// One row of the parser table. `name` also becomes the test's name, so it must be unique within
// the table and made of letters, digits or underscores. `roomId` and `region` are read only when
// `accepted` is true.
struct LinkCase {
    const char* name;
    std::string link;
    bool accepted;
    std::string roomId;
    std::string region;  // "-" when the link has none
};

// Lets GoogleTest print a case by name in its messages. It has to stay in the namespace of
// LinkCase to be found.
std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.name; }

class ParseInviteLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ParseInviteLinkTest, AcceptsOnlyWellFormedLinks) {
    const LinkCase& c = GetParam();
    const InviteLinkParse parsed = ParseInviteLink(c.link);
    // An assertion that stops the test, because the lookups further down use at(), which throws
    // when the key is missing.
    ASSERT_EQ(parsed.ok(), c.accepted) << parsed.error;
    if (!c.accepted) {
        EXPECT_TRUE(parsed.query.empty()) << "a refused link must pass nothing on";
        return;
    }
    EXPECT_EQ(parsed.query.at("roomid"), c.roomId);
    // A missing region and an empty one are different results: without the parameter the key is
    // absent, while \"region=\" yields the key with an empty value.
    if (c.region == "-") EXPECT_EQ(parsed.query.count("region"), 0u);
    else EXPECT_EQ(parsed.query.at("region"), c.region);
}

const std::string kOk = "swingshot://play?";

// Room and region pass at 32 characters and fail at 33. A region may be empty or carry a suffix,
// as in \"eu/blue\", but \"/blue\" alone fails, and a room may hold no slash at all. Percent
// escapes are refused, not decoded. The row with a NUL gives its length, 12, explicitly, since a
// plain literal would end at the NUL and test only \"ab\". Unknown, repeated or valueless
// parameters refuse the whole link instead of being skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseInviteLinkTest,
    ::testing::Values(
        LinkCase{"RoomAndRegion", kOk + "roomid=f0a1b2&region=eu", true, "f0a1b2", "eu"},
        LinkCase{"RegionFirst", kOk + "region=eu&roomid=abcd537", true, "abcd537", "eu"},
        LinkCase{"RegionWithSuffix", kOk + "roomid=r1&region=eu/blue", true, "r1", "eu/blue"},
        LinkCase{"NoRegion", kOk + "roomid=r1", true, "r1", "-"},
        LinkCase{"EmptyRegion", kOk + "roomid=r1&region=", true, "r1", ""},
        LinkCase{"SlashBeforeQuery", "swingshot://play/?roomid=r1&region=us", true, "r1", "us"},
        LinkCase{"LongestRoomAndRegion", kOk + "roomid=" + std::string(32, 'x') + "&region=" + std::string(32, 'y'), true,
                 std::string(32, 'x'), std::string(32, 'y')},
        LinkCase{"EmptyRoom", kOk + "roomid=&region=eu", false, "", ""},
        LinkCase{"RoomTooLong", kOk + "roomid=" + std::string(33, 'x'), false, "", ""},
        LinkCase{"RoomWithSpace", kOk + "roomid=a b", false, "", ""},
        LinkCase{"RoomEscaped", kOk + "roomid=a%2Fb", false, "", ""},
        LinkCase{"RoomWithSlash", kOk + "roomid=a/b", false, "", ""},
        LinkCase{"RoomWithQuote", kOk + "roomid=a'b", false, "", ""},
        LinkCase{"RoomNotAscii", kOk + "roomid=caf\xc3\xa9", false, "", ""},
        LinkCase{"RoomWithNul", kOk + std::string("roomid=ab\0cd", 12), false, "", ""},
        LinkCase{"RegionTooLong", kOk + "roomid=r1&region=" + std::string(33, 'y'), false, "", ""},
        LinkCase{"RegionWithDot", kOk + "roomid=r1&region=eu.west", false, "", ""},
        LinkCase{"RegionOnlySuffix", kOk + "roomid=r1&region=/blue", false, "", ""},
        LinkCase{"RegionNewline", kOk + "roomid=r1&region=eu\n", false, "", ""},
        LinkCase{"MissingRoom", kOk + "region=eu", false, "", ""},
        LinkCase{"NoQueryAtAll", kOk, false, "", ""},
        LinkCase{"RoomTwice", kOk + "roomid=a&roomid=b", false, "", ""},
        LinkCase{"RegionTwice", kOk + "roomid=a&region=eu&region=us", false, "", ""},
        LinkCase{"UnknownParameter", kOk + "roomid=a&host=evil", false, "", ""},
        LinkCase{"ParameterWithoutValue", kOk + "roomid=a&region", false, "", ""},
        LinkCase{"TrailingAmpersand", kOk + "roomid=a&", false, "", ""},
        LinkCase{"Fragment", kOk + "roomid=a#x", false, "", ""},
        LinkCase{"OtherScheme", "https://play?roomid=a", false, "", ""},
        LinkCase{"OtherHost", "swingshot://join?roomid=a", false, "", ""},
        LinkCase{"Overlong", kOk + "roomid=a&region=eu" + std::string(300, '&'), false, "", ""},
        LinkCase{"Empty", "", false, "", ""}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The room has the form of a generated private name, 25 characters, and the region's slash must
// come through both ways unescaped.
TEST(GenRoomLinkTest, BuildsTheLinkItsOwnReaderAccepts) {
    const std::string link = GenRoomLink("f0123456789abcdef01234567", "eu/b");
    EXPECT_EQ(link, "swingshot://play?roomid=f0123456789abcdef01234567&region=eu/b");
    const InviteLinkParse back = ParseInviteLink(link);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.query.at("roomid"), "f0123456789abcdef01234567");
    EXPECT_EQ(back.query.at("region"), "eu/b");
    EXPECT_EQ(ShareText(link), "Join my game " + link);
}

// The second and third calls carry an \"&\" that would smuggle another parameter into the link, so
// the values are checked before they are joined. An empty room is refused for the same reason the
// parser refuses it.
TEST(GenRoomLinkTest, RefusesToBuildALinkItWouldRefuse) {
    EXPECT_THROW(GenRoomLink("", "eu"), std::invalid_argument);
    EXPECT_THROW(GenRoomLink("a&region=us", "eu"), std::invalid_argument);
    EXPECT_THROW(GenRoomLink("room", "eu&roomid=other"), std::invalid_argument);
}

// One row of the region comparison. The two regions are not interchangeable: an empty link region
// matches wherever the player is, but an empty current region does not match a link that names
// one.
struct RegionCase {
    const char* name;
    const char* linkRegion;
    const char* currentRegion;
    bool same;
};

class InSameRegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(InSameRegionTest, ComparesTheCodesBeforeTheSlash) {
    const RegionCase& c = GetParam();
    EXPECT_EQ(InSameRegion(c.linkRegion, c.currentRegion), c.same);
}

// Whole codes are compared once the suffix is cut: \"eu/blue\" and \"eu/green\" both become \"eu\"
// and match, while \"eu\" and \"eur\" do not, although one begins with the other.
INSTANTIATE_TEST_SUITE_P(
    Table, InSameRegionTest,
    ::testing::Values(RegionCase{"Equal", "eu", "eu", true}, RegionCase{"LinkSuffix", "eu/blue", "eu", true},
                      RegionCase{"CurrentSuffix", "eu", "eu/green", true},
                      RegionCase{"BothSuffixesDiffer", "eu/blue", "eu/green", true},
                      RegionCase{"DifferentCodes", "eu", "us", false},
                      RegionCase{"DifferentCodesWithSuffix", "eu/x", "us/x", false},
                      RegionCase{"PrefixIsNotEnough", "eu", "eur", false},
                      RegionCase{"NoLinkRegion", "", "us", true},
                      RegionCase{"NotConnectedYet", "eu", "", false}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

TEST(TrimmedRegionCodeTest, KeepsThePartBeforeTheFirstSlash) {
    EXPECT_EQ(GetTrimmedRegionCode("eu/blue/2"), "eu");
    EXPECT_EQ(GetTrimmedRegionCode("eu"), "eu");
    EXPECT_EQ(GetTrimmedRegionCode(""), "");
}

TEST(RegionToConnectTest, FallsBackToTheCodeBeforeTheSlashOnlyWhenTheFullCodeIsUnknown) {
    // The keys are what decides. \"eu/blue\" is found as it stands; \"us/green\" is not, so its
    // trimmed form \"us\" is tried and found; for \"asia/x\" neither form is known and the code
    // comes back untrimmed.
    const std::map<std::string, std::string> known = {{"eu", "a:1"}, {"eu/blue", "b:2"}, {"us", "c:3"}};
    EXPECT_EQ(RegionToConnect("eu/blue", known), "eu/blue");
    EXPECT_EQ(RegionToConnect("us/green", known), "us");
    EXPECT_EQ(RegionToConnect("us", known), "us");
    EXPECT_EQ(RegionToConnect("", known), "");
    EXPECT_EQ(RegionToConnect("asia/x", known), "asia/x") << "an unknown region is not swapped for another";
}

TEST(PrivateRoomNameTest, IsAValidRoomWithNinetySixRandomBits) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string name = PrivateRoomName::New();
        // One leading 'f' and 24 hexadecimal digits of 4 bits each give the 96 bits. The fixed
        // letter carries none, so the digit check starts at index 1.
        ASSERT_EQ(name.size(), 25u);
        EXPECT_EQ(name[0], 'f');
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 1), std::string::npos) << name;
        EXPECT_TRUE(IsValidRoomId(name));
        seen.insert(name);
    }
    // With 96 random bits a repeat among 64 names is so unlikely that one points to a broken
    // generator, not to chance.
    EXPECT_EQ(seen.size(), 64u) << "names repeat: they are not random";
}

}  // namespace
}  // namespace swingshot
