/*
 * Renders glyphs on demand as signed-distance pictures, packs them into one 8-bit atlas and lays
 * out UTF-8 text as quads in ems. Layout decodes the text and asks GetGlyph for its code points; a
 * glyph not cached yet gets a face from FaceFor, room from Place and a picture from FreeType, and
 * version_ rises so that the texture is uploaded again. Faces are tried in the order they were
 * added, and fontconfig is asked once none of them has the character.
 */
#include "engine/render/FontAtlas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

// FT_Done_FreeType also destroys faces that are still open, so the Face objects must be gone
// before this one.
struct FontAtlas::Library {
    FT_Library ft = nullptr;
    ~Library() {
        if (ft) FT_Done_FreeType(ft);
    }
};

struct FontAtlas::Face {
    std::string path;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

struct FcPath {
    std::string file;
    int index = 0;
};

// Gives fontconfig's closest match, which may still lack the character, so callers have to check
// the opened face. A code point of 0 asks for no particular character; an empty file means no
// match.
FcPath FindWithFontconfig(const char* patternText, char32_t codePoint) {
    if (!FcInit()) throw std::runtime_error("fontconfig: FcInit failed");
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(patternText));
    if (!pattern) throw std::runtime_error(std::string("fontconfig: bad pattern ") + patternText);
    if (codePoint) {
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, static_cast<FcChar32>(codePoint));
        FcPatternAddCharSet(pattern, FC_CHARSET, cs);
        FcCharSetDestroy(cs);
    }
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    FcPath out;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the matched pattern, so it is copied before that is destroyed.
            out.file = reinterpret_cast<const char*>(file);
        }
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
        FcPatternDestroy(match);
    }
    return out;
}

}  // namespace

FontAtlas& FontAtlas::Default() {
    static std::unique_ptr<FontAtlas> atlas;
    if (!atlas) {
        const FcPath p = FindWithFontconfig("sans-serif:lang=zh-cn", 0);
        if (p.file.empty()) throw std::runtime_error("fontconfig found no sans-serif font; install fonts-wqy-microhei");
        atlas = std::make_unique<FontAtlas>(p.file, p.index);
    }
    return *atlas;
}

FontAtlas::FontAtlas(const std::string& path, int faceIndex) : lib_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&lib_->ft) != 0) throw std::runtime_error("FreeType: initialisation failed");
    FT_Int spread = spread_;
    FT_Property_Set(lib_->ft, "sdf", "spread", &spread);
    auto face = std::make_unique<Face>();
    face->path = path;
    if (FT_New_Face(lib_->ft, path.c_str(), faceIndex, &face->face) != 0) {
        throw std::runtime_error("FreeType: cannot open font " + path);
    }
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize_));
    const FT_Size_Metrics& m = face->face->size->metrics;
    // FreeType gives 26.6 fixed point: an ascender of 2880 is 45 pixels, or 0.9375 em at 48 pixels
    // per em.
    ascent_ = static_cast<float>(m.ascender) / 64.0f / pixelSize_;
    descent_ = static_cast<float>(m.descender) / 64.0f / pixelSize_;
    lineHeight_ = static_cast<float>(m.height) / 64.0f / pixelSize_;
    faces_.push_back(std::move(face));
}

FontAtlas::~FontAtlas() { faces_.clear(); }

FontAtlas::Face* FontAtlas::FaceFor(char32_t cp) {
    for (auto& f : faces_) {
        if (FT_Get_Char_Index(f->face, cp) != 0) return f.get();
    }
    const FcPath p = FindWithFontconfig("sans-serif", cp);
    if (p.file.empty()) return nullptr;
    for (auto& f : faces_) {
        if (f->path == p.file) return nullptr;  // already tried: nothing covers it
    }
    auto face = std::make_unique<Face>();
    face->path = p.file;
    if (FT_New_Face(lib_->ft, p.file.c_str(), p.index, &face->face) != 0) {
        Log::Warning("font: cannot open fallback " + p.file);
        return nullptr;
    }
    FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize_));
    // A face without the character is closed again here and not added to the list.
    if (FT_Get_Char_Index(face->face, cp) == 0) return nullptr;
    faces_.push_back(std::move(face));
    return faces_.back().get();
}

// Fills shelves from the bottom up with a blank pixel between neighbours, so that filtering does
// not mix them. A first glyph of 40 by 50 lands at (1, 1) and moves shelfX_ to 42; if it stays the
// tallest, the next shelf starts at row 52.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (shelfX_ + w + 1 > atlasSize_) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > atlasSize_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// Blank results are cached too, so a missing character is searched for and logged once. Entries
// are not removed and unordered_map does not move them, so the returned reference stays valid
// while the atlas lives.
const Glyph& FontAtlas::GetGlyph(char32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    Face* face = FaceFor(cp);
    if (face && FT_Load_Char(face->face, cp, FT_LOAD_DEFAULT) == 0) {
        FT_GlyphSlot slot = face->face->glyph;
        g.advance = static_cast<float>(slot->advance.x) / 64.0f;
        const bool blank = slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0;
        if (!blank && FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0) {
            const FT_Bitmap& bm = slot->bitmap;
            const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
            int x = 0, y = 0;
            if (w > 0 && h > 0 && Place(w, h, x, y)) {
                // One blank row over the highest glyph: filtering at its top edge reads it.
                const size_t rowsNeeded = static_cast<size_t>(y + h + 1);
                if (pixels_.size() < rowsNeeded * atlasSize_) pixels_.resize(rowsNeeded * atlasSize_, 0);
                // Atlas rows go bottom-up so that uv y grows upwards like the glyph.
                for (int r = 0; r < h; ++r) {
                    // Rows may be padded, so the source advances by pitch while w bytes are
                    // copied. With y = 1 and h = 50 the top row goes to atlas row 50.
                    const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
                    uint8_t* dst = &pixels_[static_cast<size_t>(y + h - 1 - r) * atlasSize_ + x];
                    std::memcpy(dst, src, static_cast<size_t>(w));
                }
                const float s = static_cast<float>(atlasSize_);
                g.uvMin = Vec2(x / s, y / s);
                g.uvMax = Vec2((x + w) / s, (y + h) / s);
                // bitmap_top is the top edge above the baseline: 30 with a height of 45 puts the
                // lower edge at -15, a descender.
                g.offset = Vec2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - h));
                g.size = Vec2(static_cast<float>(w), static_cast<float>(h));
                ++version_;
            } else if (w > 0 && h > 0) {
                Log::Error("font: the glyph atlas is full; U+" + std::to_string(static_cast<uint32_t>(cp)) +
                           " is drawn blank");
            }
        }
    } else if (cp != U'\n') {
        Log::Warning("font: no face has U+" + std::to_string(static_cast<uint32_t>(cp)));
        g.advance = pixelSize_ * 0.5f;
    }
    return glyphs_.emplace(cp, g).first->second;
}

// The lead byte tells how many continuation bytes follow. After an error just one byte is skipped,
// so an intact character behind a broken one is still read.
std::u32string FontAtlas::DecodeUtf8(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= s.size())) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // For E4 B8 AD the mask 0x3F >> 2 leaves 4; the next bytes make it 0x138 and then 0x4E2D.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Longer encodings than needed are refused: C0 80 would otherwise decode to 0.
        const bool overlong = (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayout FontAtlas::Layout(std::string_view utf8) {
    TextLayout l;
    l.lineHeight = lineHeight_;
    l.ascent = ascent_;
    l.descent = descent_;
    const float em = static_cast<float>(pixelSize_);
    float pen = 0;
    int line = 0;
    l.lineWidths.push_back(0);
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == U'\n') {
            ++line;
            pen = 0;
            l.lineWidths.push_back(0);
            continue;
        }
        const Glyph& g = GetGlyph(cp);
        // Spaces and other blank glyphs get no quad but still move the pen, so trailing spaces
        // count in the line width.
        if (g.size.x > 0) {
            const Vec2 base(pen, -line * lineHeight_ * em);
            l.quads.push_back({(base + g.offset) / em, (base + g.offset + g.size) / em, g.uvMin, g.uvMax, line});
        }
        pen += g.advance;
        l.lineWidths[line] = pen / em;
    }
    return l;
}

}  // namespace engine
