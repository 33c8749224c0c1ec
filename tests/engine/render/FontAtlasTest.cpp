/*
 * Follows text from UTF-8 bytes through line layout to the pixels of the glyph atlas. Decoding is
 * checked on its own with valid and malformed input. The other tests lay out Latin and Chinese
 * text with the default font, then use each quad's texture coordinates to look into the atlas and
 * check what it stores. Layout positions are in ems with y pointing up, so later lines have
 * smaller y.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/FontAtlas.h"

using engine::FontAtlas;

TEST(FontAtlas, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // Each byte that cannot be decoded gives one U+FFFD: the two bytes of a cut-off three-byte
    // character give two, and the three bytes of an encoded surrogate give three. The overlong
    // pair would otherwise pass as a second spelling of '/'.
    const Case cases[] = {
        {"ascii", "+20", U"+20"},
        {"chinese", "回合1/3", U"回合1/3"},
        {"four-byte", "\xF0\x9F\x8F\x8C", U"\U0001F3CC"},
        {"lone continuation", "a\x80z", U"a\uFFFDz"},
        {"truncated", "\xE5\x9B", U"\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontAtlas::DecodeUtf8(c.bytes), c.expected) << c.name;
    }
}

TEST(FontAtlas, LaysOutLatinAndChineseOnTheSystemFont) {
    FontAtlas& font = FontAtlas::Default();
    const auto layout = font.Layout("回合1/3\n8剩余");
    ASSERT_EQ(layout.lineWidths.size(), 2u);
    int firstLine = 0;
    // Starts one em to the left, so the first glyph passes the advance check.
    float lastX = -1;
    for (const auto& q : layout.quads) {
        EXPECT_GT(q.max.x, q.min.x);
        EXPECT_GT(q.max.y, q.min.y);
        if (q.line == 0) {
            ++firstLine;
            EXPECT_GT(q.min.x, lastX) << "glyphs advance to the right";
            lastX = q.min.x;
            EXPECT_GT(q.max.y, 0.0f);
            EXPECT_LT(q.min.y, 0.9f);
        } else {
            EXPECT_LT(q.max.y, 0.5f) << "the second line sits below the first";
        }
    }
    EXPECT_EQ(firstLine, 5) << "every character of 回合1/3 has a picture";
    EXPECT_GT(layout.lineWidths[0], 2.5f);  // two full-width characters and three narrow ones, in ems
    EXPECT_LT(layout.lineWidths[0], 4.5f);

    // Glyphs are distance fields: inside the stroke of '1' the value is above the edge (128).
    const auto one = font.GetGlyph(U'1');
    ASSERT_GT(one.size.x, 0);
    const auto& px = font.pixels();
    int inside = 0;
    // Texture coordinates run from 0 to 1 across the square atlas, so multiplying by its size
    // gives pixel columns and rows.
    const int x0 = static_cast<int>(one.uvMin.x * font.atlasSize()), x1 = static_cast<int>(one.uvMax.x * font.atlasSize());
    const int y0 = static_cast<int>(one.uvMin.y * font.atlasSize()), y1 = static_cast<int>(one.uvMax.y * font.atlasSize());
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) inside += px[static_cast<size_t>(y) * font.atlasSize() + x] > 128 ? 1 : 0;
    }
    EXPECT_GT(inside, 20);
    // A '1' is a thin stroke, so under half of its box may be inside; an inverted field would fail
    // here.
    EXPECT_LT(inside, (x1 - x0) * (y1 - y0) / 2);
}

TEST(FontAtlas, HoldsOnlyTheRowsItsGlyphsReachWithABlankRowAbove) {
    FontAtlas& font = FontAtlas::Default();
    const auto layout = font.Layout("Swingshot 回合 0123456789 +-%");
    ASSERT_FALSE(layout.quads.empty());
    const int size = font.atlasSize();
    ASSERT_GT(font.usedRows(), 0);
    EXPECT_LT(font.usedRows(), size / 4) << "a few dozen glyphs need a small part of the atlas";
    // The pixel buffer holds only the used rows, one byte per pixel, so a row index must stay
    // below usedRows().
    EXPECT_EQ(font.pixels().size(), static_cast<size_t>(font.usedRows()) * size);
    int highest = 0;
    for (const auto& q : layout.quads) {
        // Adding 0.5 rounds to the nearest row, as the float product can land just under a whole
        // number.
        const int top = static_cast<int>(q.uvMax.y * static_cast<float>(size) + 0.5f);
        EXPECT_LT(top, font.usedRows()) << "the renderer uploads only the rows held";
        highest = std::max(highest, top);
    }
    // Filtering at a glyph's top edge reads the row above it, which must be there and blank.
    for (int x = 0; x < size; ++x) {
        ASSERT_EQ(font.pixels()[static_cast<size_t>(font.usedRows() - 1) * size + x], 0) << "x " << x;
    }
    // `highest` is the row just past the tallest glyph: if it is 120, row 120 must exist, which
    // takes at least 121 rows.
    EXPECT_GE(font.usedRows(), highest + 1);
}
