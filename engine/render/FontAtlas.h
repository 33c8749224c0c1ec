#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// One glyph in the atlas; sizes in atlas pixels, y up from the baseline.
struct Glyph {
    /// Corners in the atlas, texture coordinates.
    Vec2 uvMin{0}, uvMax{0};
    /// Lower-left corner of the glyph's quad relative to the pen on the baseline.
    Vec2 offset{0};
    Vec2 size{0};
    float advance = 0;
};

/// A laid-out string: one quad per visible glyph, in units of the em size (1 = one em), the first
/// line's baseline at y = 0 and following lines below it.
struct TextLayout {
    struct Quad {
        /// Corners in ems, corners in the atlas, and the line it is on (from 0).
        Vec2 min, max;
        Vec2 uvMin, uvMax;
        int line;
    };
    std::vector<Quad> quads;
    /// Width of each line, ems.
    std::vector<float> lineWidths;
    /// Distance between baselines, ems.
    float lineHeight = 1.2f;
    /// Top of a line above its baseline and bottom below it, ems (descent is negative).
    float ascent = 0.9f, descent = -0.25f;
};

/// Signed-distance glyphs rendered by FreeType into one 8-bit atlas, found through fontconfig:
/// the default face covers Latin and Chinese, and characters it lacks come from whatever face
/// fontconfig offers for them. The renderer samples the atlas; it re-uploads when `version()`
/// changes. Main thread only.
class FontAtlas {
public:
    /// The face fontconfig picks for "sans-serif:lang=zh-cn", created on first use. Throws
    /// std::runtime_error when fontconfig or FreeType cannot provide one.
    static FontAtlas& Default();
    /// Loads the face `faceIndex` of the font file; throws std::runtime_error when it cannot.
    FontAtlas(const std::string& path, int faceIndex);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The glyph of a code point, rendered into the atlas on first use (a blank one for characters
    /// no face has).
    const Glyph& GetGlyph(char32_t codePoint);
    /// Lays out UTF-8 text (lines split at '\n'); malformed bytes show as U+FFFD.
    TextLayout Layout(std::string_view utf8);

    /// Em size the glyphs are rendered at, atlas pixels.
    int pixelSize() const { return pixelSize_; }
    /// Distance range of the glyph pictures, atlas pixels: 128 is the outline, every step of
    /// 128 / spread is one pixel.
    int spread() const { return spread_; }
    int atlasSize() const { return atlasSize_; }
    /// The atlas rows from the bottom up to the highest one a glyph reaches, `atlasSize()` bytes
    /// each; the rows above are blank. A few hundred glyphs fill a small part of the atlas, so
    /// only that part is held (and uploaded).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    int usedRows() const { return static_cast<int>(pixels_.size() / static_cast<size_t>(atlasSize_)); }
    uint64_t version() const { return version_; }
    /// Decodes UTF-8 into code points (malformed bytes become U+FFFD).
    static std::u32string DecodeUtf8(std::string_view utf8);

private:
    struct Face;
    Face* FaceFor(char32_t codePoint);
    bool Place(int w, int h, int& x, int& y);

    struct Library;
    std::unique_ptr<Library> lib_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    int pixelSize_ = 48;
    int spread_ = 8;
    int atlasSize_ = 2048;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    uint64_t version_ = 1;
    float ascent_ = 0.9f, descent_ = -0.25f, lineHeight_ = 1.2f;
};

}  // namespace engine
