/*
 * Checks the room names LobbycraftUtils makes: four random lowercase letters followed by the
 * minute and second. The clock is replaced through the static `localTime` hook where the digits
 * must be known, and left alone in the last test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "online/LobbycraftUtils.h"
#include "support/TestEngine.h"

using swingshot::LobbycraftUtils;

namespace {

class GenRoomNameTest : public ::testing::Test {
protected:
    // The hook is static and would leak into later tests; null brings back the system clock.
    void TearDown() override { LobbycraftUtils::localTime = nullptr; }

    static void FixClock(int hour, int minute, int second) {
        LobbycraftUtils::localTime = [=] {
            std::tm tm{};
            tm.tm_hour = hour;
            tm.tm_min = minute;
            tm.tm_sec = second;
            return tm;
        };
    }

    testing_support::TestEngine t;
};

bool FourLowercaseLetters(const std::string& name) {
    if (name.size() < 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (name[i] < 'a' || name[i] > 'z') return false;
    }
    return true;
}

}  // namespace

TEST_F(GenRoomNameTest, MinuteAndSecondFollowWithoutLeadingZeros) {
    struct Case {
        int hour, minute, second;
        const char* digits;
    };
    // The numbers are joined unpadded and the hour is left out: 12:05:37 gives \"537\" and
    // 23:40:03 gives \"403\".
    const Case cases[] = {{10, 0, 0, "00"}, {10, 59, 59, "5959"}, {12, 5, 37, "537"}, {23, 40, 3, "403"}};
    for (const Case& c : cases) {
        FixClock(c.hour, c.minute, c.second);
        const std::string name = LobbycraftUtils::GenRoomName();
        EXPECT_TRUE(FourLowercaseLetters(name)) << name;
        EXPECT_EQ(name.substr(4), c.digits) << name;
    }
}

TEST_F(GenRoomNameTest, LettersCoverTheWholeAlphabetAndNothingElse) {
    FixClock(10, 0, 0);
    std::set<char> seen;
    // 400 names give 1600 letters, so a letter missing by chance is practically impossible.
    for (int i = 0; i < 400; ++i) {
        const std::string name = LobbycraftUtils::GenRoomName();
        ASSERT_TRUE(FourLowercaseLetters(name)) << name;
        seen.insert(name.begin(), name.begin() + 4);
    }
    EXPECT_EQ(seen.size(), 26u);
}

TEST_F(GenRoomNameTest, SystemClockGivesTwoToFourDigits) {
    const std::string name = LobbycraftUtils::GenRoomName();
    ASSERT_TRUE(FourLowercaseLetters(name)) << name;
    const std::string digits = name.substr(4);
    EXPECT_GE(digits.size(), 2u);
    EXPECT_LE(digits.size(), 4u);
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
}
