/*
 * Pins down the rules that other code relies on in the core helpers: events, random ranges, Base64
 * and Guid text, colors and quaternion paths. Each test stands alone and shares no state with the
 * others. Most compare with exact values, because the rules at the edges matter here: who is
 * called during a raise, which end of a range is included, and whether two rotations agree to the
 * last bit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Event, HandlersRunInOrderAndMayUnsubscribeWhileRaised) {
    Event<int> e;
    std::vector<std::string> calls;
    // Captured by reference, since the id is known only after the first handler has been
    // subscribed.
    SubscriptionId second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.Unsubscribe(second);  // removed handlers are never called after removal
    });
    second = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
        // A handler added during a raise waits for the next one: the first raise yields a1, c1
        // with no late1, and the second yields a2, c2, late2.
        e.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "c1"}));
    calls.clear();
    e.Unsubscribe(999);  // unknown ids are ignored
    e.Invoke(2);
    EXPECT_EQ(calls.front(), "a2");
    EXPECT_EQ(calls[2], "late2");
}

TEST(Random, RangesFollowTheGameRules) {
    Random r(42);
    std::set<int> ints;
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.Range(0, 3);
        ints.insert(v);
        const float f = r.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        // A range with equal ends must return that value exactly, whatever the seed.
        const float g = Random(static_cast<uint64_t>(i)).Range(-1.0f, -1.0f);
        ASSERT_EQ(g, -1.0f);
        // Both ends of a float range can come out.
        const float tiny = r.Range(0.0f, 1.0f);
        // With 20000 draws and a band of 1e-4, about two hits are expected at each end. The result
        // therefore rests on the fixed seed and on the number of draws made in each pass.
        sawMin = sawMin || tiny < 1e-4f;
        sawMax = sawMax || tiny > 1.0f - 1e-4f;
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));  // upper bound excluded
    EXPECT_TRUE(sawMin && sawMax);
    // The upper bound is excluded for integers, yet an empty range returns its lower bound.
    EXPECT_EQ(r.Range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(Guid, Base64IsTwentyFourCharactersAndUnique) {
    const Guid a = Guid::New(), b = Guid::New();
    EXPECT_EQ(a.ToBase64().size(), 24u);
    // 16 bytes are five groups of three and one byte over. The groups give 20 characters and the
    // last byte two more, padded with "==" to 24.
    EXPECT_EQ(a.ToBase64().substr(22), "==");
    EXPECT_NE(a.ToBase64(), b.ToBase64());
    const uint8_t bytes[] = {'M', 'a', 'n'};
    EXPECT_EQ(Base64Encode(bytes, 3), "TWFu");
    EXPECT_EQ(Base64Encode(bytes, 2), "TWE=");
    EXPECT_EQ(Base64Encode(bytes, 1), "TQ==");
}

TEST(Color, HexHsvAndLerp) {
    EXPECT_EQ(Color::FromHex("#ff8000"), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_FLOAT_EQ(Color::FromHex("#00000080").a, 128 / 255.0f);
    // The signed strings have the right length for six digits, so they catch a number parser that
    // accepts "-1" or "+1" as a pair.
    for (const char* bad : {"ff8000", "#ff80", "#gg0000", "", "#-1-1-1", "#+1+1+1"}) {
        EXPECT_THROW(Color::FromHex(bad), std::invalid_argument) << bad;
    }
    float h, s, v;
    RgbToHsv(Color(0, 1, 0), h, s, v);
    // Hue is a fraction of the full circle: green at 120° is 1/3.
    EXPECT_NEAR(h, 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    const Color back = HsvFractionToRgb(h, s, v);
    EXPECT_NEAR(back.g, 1.0f, 1e-6f);
    EXPECT_NEAR(back.r, 0.0f, 1e-6f);
    // A factor of 2 is clamped to 1, so the result stops at the second color.
    EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 2.0f), Color(1, 1, 1, 1));
}

namespace {
// Stricter than ==, which treats 0 and -0 as equal.
bool SameBits(const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof(Quat)) == 0; }
}  // namespace

// Posed bones feed the ragdoll bodies, so a path must give exactly Slerp's bits, not nearly.
TEST(SlerpPath, MatchesSlerpBitForBit) {
    struct Case {
        const char* name;
        Quat from, to;
    };
    // Negating a quaternion keeps the rotation but flips the sign of its dot product with the
    // other end, which is what forces the short-way case.
    const Case cases[] = {
        {"wide angle", QuatFromEuler({10, 20, 30}), QuatFromEuler({-60, 150, 5})},
        {"short way round needs the sign flipped", QuatFromEuler({0, 10, 0}), -QuatFromEuler({0, 80, 0})},
        {"nearly equal: the linear blend", QuatFromEuler({0, 10, 0}), QuatFromEuler({0, 10.001f, 0})},
        {"equal", QuatFromEuler({5, 6, 7}), QuatFromEuler({5, 6, 7})},
        {"not quite unit", Quat(0.9f, 0.1f, 0.2f, 0.3f), Quat(0.2f, -0.7f, 0.1f, 0.6f)},
    };
    // Times below 0 and above 1 are included, so the path must treat them just as Slerp does.
    const float times[] = {-0.5f, 0.0f, 1e-6f, 0.1f, 0.3333f, 0.5f, 0.77f, 0.999999f, 1.0f, 2.0f};
    for (const Case& c : cases) {
        const SlerpPath path(c.from, c.to);
        EXPECT_TRUE(path.Joins(c.from, c.to)) << c.name;
        for (float t : times) EXPECT_TRUE(SameBits(path.At(t), Slerp(c.from, c.to, t))) << c.name << " at " << t;
    }
    const SlerpPath path(cases[0].from, cases[0].to);
    // Each check changes one end only, so Joins has to compare both.
    EXPECT_FALSE(path.Joins(cases[0].from, cases[1].to));
    EXPECT_FALSE(path.Joins(cases[1].from, cases[0].to));
}
