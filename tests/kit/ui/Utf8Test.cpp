// Stepping through UTF-8 by characters, also over bytes that are not valid UTF-8.
#include <gtest/gtest.h>

#include "kit/ui/Utf8.h"

namespace Utf8 = swingshot::ui::Utf8;

namespace {

// Each case lists byte offsets, not character numbers. In "a安😀é" the characters take 1, 3, 4 and 2
// bytes, so the boundaries are 0, 1, 4, 8 and the size 10.
struct StepCase {
    const char* name;
    std::string text;
    std::vector<size_t> boundaries;  // every character start, then the size
};

class Utf8Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Utf8Steps, NextAndPreviousWalkTheSameBoundaries) {
    const StepCase& c = GetParam();
    std::vector<size_t> forward{0};
    // The position is advanced inside the argument, so the loop ends only if Next returns a larger
    // offset every time, on malformed bytes too.
    for (size_t at = 0; at < c.text.size();) forward.push_back(at = Utf8::Next(c.text, at));
    EXPECT_EQ(forward, c.boundaries);
    std::vector<size_t> backward{c.text.size()};
    for (size_t at = c.text.size(); at > 0;)
        backward.insert(backward.begin(), at = Utf8::Previous(c.text, at));
    EXPECT_EQ(backward, c.boundaries);
    // The boundaries include the end of the text, so there is one more of them than there are
    // characters.
    EXPECT_EQ(Utf8::Count(c.text), c.boundaries.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf8Steps,
                         ::testing::Values(StepCase{"Ascii", "Ann", {0, 1, 2, 3}},
                                           StepCase{"Chinese", "安娜", {0, 3, 6}},
                                           StepCase{"Mixed", "a安😀é", {0, 1, 4, 8, 10}},
                                           StepCase{"CutOffSequenceIsOneCharacterPerByte",
                                                    "a\xE5\xAE"
                                                    "b",
                                                    {0, 1, 2, 3, 4}},
                                           StepCase{"StrayContinuationBytes", "\x80\x80安", {0, 1, 2, 5}},
                                           StepCase{"OverlongLeadByte", "\xC0\xAF", {0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, AdvanceStopsAtTheEndAndPrintableKeepsEveryScript) {
    EXPECT_EQ(Utf8::Advance("安娜", 0, 1), 3u);
    // Asking for nine characters of a two-character text stops at its size, 6 bytes.
    EXPECT_EQ(Utf8::Advance("安娜", 0, 9), 6u);
    EXPECT_EQ(Utf8::Printable("A\x7f\r\n安\t娜"), "A安娜");
}

}  // namespace
