/*
 * Checks texts against length and character rules, keeping no state between calls. The ASCII-only
 * texts go through AllOf with a byte limit and a predicate for the characters they allow.
 * Nicknames, string values and the plain UTF-8 check instead step through the text with
 * NextCodePoint, which moves the index forward until the text ends or a sequence is malformed.
 */
#include "protocol/TextRules.h"

#include <cstdint>

#include "protocol/Limits.h"

namespace protocol {

namespace {

// Plain range comparisons keep the result independent of the locale, and bytes of 0x80 and above
// fail all three whether char is signed or not.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

template <typename Pred>
bool AllOf(std::string_view s, size_t minLen, size_t maxLen, Pred pred) {
    if (s.size() < minLen || s.size() > maxLen) return false;
    for (char c : s) {
        if (!pred(c)) return false;
    }
    return true;
}

// Decodes one code point at `i`; returns false on malformed input.
bool NextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    int extra = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07;
        extra = 3;
    } else {
        return false;
    }
    // The last continuation byte sits at i + extra, so it must lie inside the text before the loop
    // reads it: a three-byte lead at 0 needs a size of at least 3.
    if (i + static_cast<size_t>(extra) >= s.size() && extra > 0) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // The minimum for each length rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += 1 + extra;
    return true;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    uint32_t cp = 0;
    while (i < s.size()) {
        if (!NextCodePoint(s, i, cp)) return false;
    }
    return true;
}

bool IsValidRoomName(std::string_view s) {
    return AllOf(s, 1, kMaxRoomNameBytes, [](char c) { return IsAlnum(c) || c == '_' || c == '-'; });
}

bool IsValidNickname(std::string_view s) {
    size_t i = 0, count = 0;
    uint32_t cp = 0;
    while (i < s.size()) {
        if (!NextCodePoint(s, i, cp)) return false;
        // Besides C0, DEL and C1 controls, this turns away the Unicode line and paragraph
        // separators.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) return false;
        // Counts code points, not bytes; an empty nickname never gets here and is accepted.
        if (++count > kMaxNicknameCodePoints) return false;
    }
    return true;
}

bool IsValidRegion(std::string_view s) {
    return AllOf(s, 0, kMaxRegionBytes, [](char c) { return IsAlnum(c) || c == '/' || c == '_' || c == '-'; });
}

bool IsValidIdent(std::string_view s) {
    return AllOf(s, 1, kMaxIdentBytes, [](char c) { return IsAlnum(c) || c == '.' || c == '_' || c == '-'; });
}

bool IsValidKey(std::string_view s) {
    return AllOf(s, 1, kMaxKeyBytes, [](char c) { return IsAlnum(c) || c == '.' || c == '_' || c == '-'; });
}

bool IsValidMethod(std::string_view s) {
    if (s.empty() || s.size() > kMaxMethodBytes) return false;
    // Relies on the empty check above, since it reads s[0].
    if (s[0] >= '0' && s[0] <= '9') return false;
    return AllOf(s, 1, kMaxMethodBytes, [](char c) { return IsAlnum(c) || c == '_'; });
}

bool IsValidSceneName(std::string_view s) {
    return AllOf(s, 1, kMaxSceneBytes,
                 [](char c) { return IsAlnum(c) || c == ' ' || c == '.' || c == '_' || c == '-'; });
}

// The byte limit is tested first, so an oversized text is never decoded.
bool IsValidStringValue(std::string_view s) { return s.size() <= kMaxStringValueBytes && IsValidUtf8(s); }

bool IsValidToken(std::string_view s) {
    return s.size() == kResumeTokenHexDigits &&
           AllOf(s, 1, kResumeTokenHexDigits, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace protocol
