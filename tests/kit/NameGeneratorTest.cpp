/*
 * Checks the name generator both with given seeds and with seeds drawn from the engine's random
 * generator. Given seeds are compared with a table of expected names, which pins the choice of
 * list, the decoration and the arithmetic. Drawn names have no fixed expectation, so they are
 * checked for their shape, for repeating under the same engine seed, and for letter case. A seed
 * fully determines a name, which is why the case test can seed the global generator again and
 * compare variants of one draw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Random.h"
#include "kit/NameGenerator.h"
#include "support/TestEngine.h"

using swingshot::NameGenerator;

namespace {

// One row of the table. Seeds are written as exact float values, since a nearby seed can select
// another name. In the notes, N(f, m) is the truncated product seed * f * m: 3750.528 * 3.17 * 10
// is about 118891.7 and gives 118891.
struct NameCase {
    float seed;
    const char* name;
    const char* what;
};

// Expected names come from name_reference.py, written apart from the generator. The "float rounding
// decides" seeds give a different name when the products are taken in double precision.
const NameCase kNameCases[] = {
    {42446.25f, "你42446", "default name row"},
    {46393.98046875f, "你46393", "default name row, float rounding decides"},
    {1.0f, "选手31", "lowest seed drawn, list B with N(3.17, 10)"},
    {3750.5283203125f, "选手118891", "list B, N(3.17, 10)"},
    {19061.763671875f, "选手14849114", "list B, N(7.79, 100)"},
    {18908.0f, "选手选手", "list B, prefix"},
    {11890.75f, "选手!", "list B, append !"},
    {32924.9453125f, "选手选手", "list B, append 选手"},
    {99423.03125f, "选手选手", "list B, prefix 10-11"},
    {31995.0f, " 选手选手", "list B, prefix with space"},
    {39482.953125f, "选手", "list B, unchanged"},
    {8520.0f, "选手选手", "list A, prefix"},
    {1507.0f, "选手63!", "list A, append !"},
    {61028.75f, "选手选手", "list A, append 选手"},
    {24262.962890625f, "选手选手75", "list A, prefix 10-11"},
    {65753.25f, "选手657532", "list A, trunc(s*10)"},
    {649.0f, "选手8564900", "list A, trunc(s*100)"},
    {27257.75f, " 选手选手", "list A, prefix with space"},
    {66511.25f, "选手77", "list A, unchanged"},
    {66023.28125f, "选手选手31", "list A index 30"},
    {5978.9580078125f, "选手6", "list A index 31, repeated 选手6"},
    {41715.8984375f, "选手32", "list A index 32"},
    {97972.109375f, "选手9", "list A index 36, repeated 选手9"},
    {26997.703125f, "选手36", "list A index 37"},
    {24409.59765625f, "选手39", "list A index 46, repeated 选手39"},
    {31891.130859375f, "选手45", "list A index 47"},
    {26333.404296875f, "选手42", "list A index 75, repeated 选手42"},
    {63940.79296875f, "选手73639407", "list A index 76"},
    {56746.68359375f, "选手52567466", "list A index 114, 选手52"},
    {19491.818359375f, "选手194918", "list A last index"},
    {3921.6865234375f, "选手", "list C"},
    {22756.85546875f, "USA", "list D USA"},
    {52645.5f, "Name", "list D Name"},
    {23690.9140625f, "BTC", "list D BTC"},
    {22047.01171875f, "选手80", "list D 选手80"},
    {18403.5f, "name", "list D lower case"},
    {20975.73828125f, "usa", "list D lower case"},
    {26515.0f, "btc", "list D lower case"},
    {56839.75f, "选手", "list D plain"},
    {33912.2734375f, "选手1190320", "list E with number"},
    {28794.48828125f, "选手", "list E plain"},
    {16231.15625f, "选手21", "list F 选手21"},
    {45632.66015625f, "选手21!", "list F 选手21!"},
    {73792.578125f, "选手63", "list F 选手63"},
    {74620.8984375f, "选手63!", "list F 选手63!"},
    {78107.625f, "USA!", "list F USA!"},
    {90874.796875f, "USA", "list F USA"},
    {13476.3037109375f, "usa", "list F lower case"},
    {90977.8046875f, "usa!", "list F lower case with !"},
    {82127.609375f, "2784126", "number row"},
    {51191.3515625f, "1735386", "number row, float rounding decides"},
    {74116.0f, "选手选手选手", "two-part joined, prefix"},
    {6329.0f, "xx_选手 选手_xx", "two-part spaced, surround"},
    {69704.5078125f, "选手选手选手7737201", "two-part 选手-joined, N(1.79, 10)"},
    {62148.0f, "M 选手选手", "two-part, append 选手"},
    {55648.0078125f, "选手选手 选手", "two-part, prefix 15-19"},
    {15199.3017578125f, "选手 选手272067", "two-part, N(1.79, 10)"},
    {35382.75f, "选手 X3927485", "two-part with X, N(1.11, 100)"},
    {95309.8359375f, "m 选手!", "two-part lower case, append !"},
    {77723.1015625f, "选手选手", "two-part unchanged"},
    {64903.13671875f, "Ready01161766", "two-part Ready"},
    {56353.75f, "lv 选手", "two-part lv"},
    {6927.35205078125f, "x选手", "two-part lower case x"},
    {52838.59765625f, "选手34528386", "float rounding decides, list A"},
    {76629.0234375f, "选手1", "float rounding decides, list A"},
    {15750.251953125f, "选手499283", "float rounding decides, list B"},
    {79326.875f, "选手2514662", "float rounding decides, list B"},
    {46999.2578125f, "Name", "float rounding decides, list D"},
    {82632.7890625f, "选手", "float rounding decides, list D"},
    {37574.2421875f, "选手1318856", "float rounding decides, list E"},
    {95913.5078125f, "选手!", "float rounding decides, list F"},
    {90623.7890625f, "选手 选手10059241", "float rounding decides, two-part"},
    {62988.640625f, "选手选手!", "float rounding decides, two-part"},
    {100000.0f, "你0", "highest seed drawn"},
};

}  // namespace

// Changing the products to double breaks rows even where the note does not say so. For seed
// 19061.763671875, the exact product with 7.79 and 100 is about 14849113.9, which would truncate
// to 14849113. Floats of that size are whole numbers, so the product rounds to 14849114 before
// truncation, and that is the expected number.
TEST(NameGenerator, SeedsGiveTheNamesOfTheTables) {
    for (const NameCase& c : kNameCases) {
        EXPECT_EQ(NameGenerator::GetRandomName(c.seed), c.name) << c.what << ", seed " << c.seed;
    }
}

// The number is the remainder of the truncated seed by 100000: 123456.7 becomes 123456 and then
// 23456. There is no zero padding, so 100000 gives a single 0. Truncation goes toward zero and the
// remainder keeps its sign, so -5.5 gives -5.
TEST(NameGenerator, DefaultNameKeepsTheLastFiveDigitsOfTheTruncatedSeed) {
    EXPECT_EQ(NameGenerator::GetDefaultName(123456.7f), "你23456");
    EXPECT_EQ(NameGenerator::GetDefaultName(99999.9f), "你99999");
    EXPECT_EQ(NameGenerator::GetDefaultName(100000.0f), "你0");
    EXPECT_EQ(NameGenerator::GetDefaultName(-5.5f), "你-5");
}

// NaN and infinity have no integer value, and 3e9 exceeds the 32-bit limit of 2147483647.
// Converting such a float to int is undefined in C++, so the range must be checked before the
// cast. GetRandomName has to refuse them as well.
TEST(NameGenerator, SeedThatCannotBeTruncatedIsRejected) {
    EXPECT_THROW(NameGenerator::GetDefaultName(std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(NameGenerator::GetDefaultName(3e9f), std::invalid_argument);
    EXPECT_THROW(NameGenerator::GetRandomName(std::numeric_limits<float>::infinity()), std::invalid_argument);
}

// Drawn seeds stay clear of both ends, so the short names that small seeds or 100000 would give
// cannot occur here.
TEST(NameGenerator, DrawnDefaultNamesHaveFiveDigits) {
    testing_support::TestEngine t(3);
    for (int i = 0; i < 500; ++i) {
        const std::string name = NameGenerator::GetDefaultName();
        // Tests for the prefix at position 0. It is an ASSERT because the number below is cut out
        // on the assumption that the prefix is there.
        ASSERT_EQ(name.rfind("你", 0), 0u) << name;
        // The prefix takes several bytes in UTF-8, so its length comes from size() and not from a
        // character count of 1.
        const int number = std::stoi(name.substr(std::string("你").size()));
        EXPECT_GE(number, 10000) << name;
        EXPECT_LE(number, 99998) << name;
    }
}

// Each block has its own engine, and the first is gone before the second starts, so the two lists
// match only if the engine seed alone decides the draws.
TEST(NameGenerator, DrawnNamesRepeatForTheSameEngineSeed) {
    std::vector<std::string> first, second;
    {
        testing_support::TestEngine t(42);
        for (int i = 0; i < 50; ++i) first.push_back(NameGenerator::GetRandomName());
    }
    {
        testing_support::TestEngine t(42);
        for (int i = 0; i < 50; ++i) second.push_back(NameGenerator::GetRandomName());
    }
    EXPECT_EQ(first, second);
    // Guards against a generator that repeats perfectly by returning nearly the same name each
    // time.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 5u);
}

TEST(NameGenerator, UpperAndLowerChangeOnlyLatinLetters) {
    testing_support::TestEngine t;
    int namesWithLatin = 0;
    for (uint64_t seed = 0; seed < 300; ++seed) {
        engine::Random::Global().Seed(seed);
        const std::string plain = NameGenerator::GetRandomName();
        // Every call draws from the global generator and moves it on, so it is seeded again before
        // each variant to get the same underlying name.
        engine::Random::Global().Seed(seed);
        const std::string upper = NameGenerator::GetRandomNameUpper();
        engine::Random::Global().Seed(seed);
        const std::string lower = NameGenerator::GetRandomNameLower();
        // The loop below indexes all three strings by the same byte position, so unequal lengths
        // have to stop the test first.
        ASSERT_EQ(upper.size(), plain.size());
        ASSERT_EQ(lower.size(), plain.size());
        bool latin = false;
        for (size_t k = 0; k < plain.size(); ++k) {
            const char p = plain[k];
            // The bytes of a multi-byte UTF-8 character all lie outside ASCII, so they never match
            // these ranges and fall to the other branch, where they must be unchanged. Converting
            // one of them would corrupt the character.
            if ((p >= 'a' && p <= 'z') || (p >= 'A' && p <= 'Z')) {
                latin = true;
                EXPECT_TRUE(upper[k] >= 'A' && upper[k] <= 'Z') << upper;
                EXPECT_TRUE(lower[k] >= 'a' && lower[k] <= 'z') << lower;
            } else {
                EXPECT_EQ(upper[k], p) << plain;
                EXPECT_EQ(lower[k], p) << plain;
            }
        }
        namesWithLatin += latin;
    }
    // Without at least one name containing Latin letters, the case checks would never have run and
    // the test would pass without proving anything.
    EXPECT_GT(namesWithLatin, 0);
}
