/*
 * Checks the colour table loader against the shipped file, a small valid file and a list of
 * malformed ones. The malformed cases go through one loop that expects a runtime_error naming both
 * the reason and the file, so whoever edits the JSON can find the mistake.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/GameServices.h"
#include "kit/Assets.h"
#include "kit/ColorTable.h"
#include "support/DataFile.h"
#include "support/TestEngine.h"

using engine::Color;
using swingshot::ColorTable;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(ColorTable, ShippedTableHasEightOrMoreDistinctOpaqueColours) {
    const ColorTable table = ColorTable::LoadFile(swingshot::AssetsDir() / "colors.json");
    EXPECT_GE(table.playerColors.size(), 8u);
    for (size_t i = 0; i < table.playerColors.size(); ++i) {
        EXPECT_EQ(table.playerColors[i].a, 1.0f) << i;
        // Starting k below i compares each pair once and never a colour with itself.
        for (size_t k = 0; k < i; ++k)
            EXPECT_NE(table.playerColors[i], table.playerColors[k]) << i << " " << k;
    }
}

TEST(ColorTable, ReadsColoursWithOptionalAlpha) {
    TempDir dir;
    WriteFile(dir.path() / "c.json",
              R"({"playerColors": ["#ff0000", "#00FF0080"], "doubleColor": "#0000ff"})");
    const ColorTable table = ColorTable::LoadFile(dir.path() / "c.json");
    ASSERT_EQ(table.playerColors.size(), 2u);
    EXPECT_EQ(table.playerColors[0], Color(1, 0, 0, 1));
    // The last two hex digits are alpha: 80 is 128. The first colour has none and must come out
    // fully opaque.
    EXPECT_EQ(table.playerColors[1], Color::FromBytes(0, 255, 0, 128));
    EXPECT_EQ(table.doubleColor, Color(0, 0, 1, 1));
}

// The player colour number in the message is the zero-based array position. "#-1-1-1" has the
// length of a valid colour, but its signs are not hex digits, though a lenient number parser could
// take them. 16777215 equals 0xFFFFFF, yet only the string form is accepted.
TEST(ColorTable, BadDataIsRejectedWithTheReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {R"("#ffffff")", "top level must be an object"},
        {R"({"doubleColor": "#ffffff"})", "missing \"playerColors\""},
        {R"({"playerColors": ["#ffffff"]})", "missing \"doubleColor\""},
        {R"({"playerColors": [], "doubleColor": "#ffffff"})", "non-empty array"},
        {R"({"playerColors": ["#fff"], "doubleColor": "#ffffff"})", "player colour 0"},
        {R"({"playerColors": ["#ffffff", "#-1-1-1"], "doubleColor": "#ffffff"})", "player colour 1"},
        {R"({"playerColors": ["ffffff00"], "doubleColor": "#ffffff"})", "player colour 0"},
        {R"({"playerColors": [16777215], "doubleColor": "#ffffff"})", "player colour 0"},
        {R"({"playerColors": ["#ffffff"], "doubleColor": "#gggggg"})", "doubleColor"},
        {R"({"playerColors": ["#ffffff"], "doubleColor": "#ffffff", "extra": 1})", "unknown key"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFile(dir.path() / "bad.json", c.json);
        try {
            ColorTable::LoadFile(dir.path() / "bad.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        }
    }
    // A file that cannot be opened raises the same exception type as bad content.
    EXPECT_THROW(ColorTable::LoadFile(dir.path() / "missing.json"), std::runtime_error);
}
