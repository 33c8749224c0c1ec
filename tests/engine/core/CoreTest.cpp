#include <gtest/gtest.h>

#include <set>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Event, HandlersRunInOrderAndMayUnsubscribeWhileRaised) {
    Event<int> e;
    std::vector<std::string> calls;
    SubscriptionId second = 0;
    e.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        e.Unsubscribe(second);  // removed handlers are never called after removal
    });
    second = e.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    e.Subscribe([&](int v) {
        calls.push_back("c" + std::to_string(v));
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
        const float g = Random(static_cast<uint64_t>(i)).Range(-1.0f, -1.0f);
        ASSERT_EQ(g, -1.0f);
        // Both ends of a float range can come out.
        const float tiny = r.Range(0.0f, 1.0f);
        sawMin = sawMin || tiny < 1e-4f;
        sawMax = sawMax || tiny > 1.0f - 1e-4f;
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2}));  // upper bound excluded
    EXPECT_TRUE(sawMin && sawMax);
    EXPECT_EQ(r.Range(5, 5), 5);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(Guid, Base64IsTwentyFourCharactersAndUnique) {
    const Guid a = Guid::New(), b = Guid::New();
    EXPECT_EQ(a.ToBase64().size(), 24u);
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
    for (const char* bad : {"ff8000", "#ff80", "#gg0000", "", "#-1-1-1", "#+1+1+1"}) {
        EXPECT_THROW(Color::FromHex(bad), std::invalid_argument) << bad;
    }
    float h, s, v;
    RgbToHsv(Color(0, 1, 0), h, s, v);
    EXPECT_NEAR(h, 1.0f / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    const Color back = HsvFractionToRgb(h, s, v);
    EXPECT_NEAR(back.g, 1.0f, 1e-6f);
    EXPECT_NEAR(back.r, 0.0f, 1e-6f);
    EXPECT_EQ(Lerp(Color(0, 0, 0, 0), Color(1, 1, 1, 1), 2.0f), Color(1, 1, 1, 1));
}
