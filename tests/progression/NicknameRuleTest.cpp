/*
 * Runs a table of names through NicknameProblem, which answers with an empty string when a name is
 * acceptable and with some text when it is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "progression/NicknameRule.h"

using swingshot::NicknameProblem;

TEST(NicknameRule, RefusesEmptyBlankAndOverLongNamesCountingCharactersNotBytes) {
    struct Case {
        const char* what;
        std::string name;
        bool refused;
    };
    std::string sixteenHan;
    // Each of these characters takes three bytes in UTF-8, so a limit applied to size() would
    // refuse the sixteen-character name.
    for (int i = 0; i < 16; ++i) sixteenHan += "安";
    const Case cases[] = {
        {"empty", "", true},
        {"only spaces", "   ", true},
        {"latin and chinese", "Ann 安娜", false},
        {"one character", "A", false},
        {"sixteen latin", "ABCDEFGHIJKLMNOP", false},
        {"seventeen latin", "ABCDEFGHIJKLMNOPQ", true},
        {"sixteen han (48 bytes)", sixteenHan, false},
        {"seventeen han", sixteenHan + "娜", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!NicknameProblem(c.name).empty(), c.refused) << c.what;
    }
}
