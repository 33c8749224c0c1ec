/*
 * Finds character borders in UTF-8 bytes. CharLength decides how long the character at an offset
 * is, and the other functions rest on it: Next adds that length, Previous checks its backward
 * guess with it, and Count and Advance repeat Next. Since a length is at least 1, the loops reach
 * the end on malformed text too.
 */
#include "kit/ui/Utf8.h"

namespace swingshot::ui::Utf8 {

namespace {
bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

size_t CharLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    // A sequence cut off by the end of the text counts as one malformed byte, which also keeps the
    // loop below in bounds.
    if (length == 1 || at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        if (!Continuation(static_cast<unsigned char>(text[at + i]))) return 1;
    }
    return length;
}

size_t Next(std::string_view text, size_t at) {
    return at >= text.size() ? text.size() : at + CharLength(text, at);
}

size_t Previous(std::string_view text, size_t at) {
    if (at == 0) return 0;
    // Walk back over at most three continuation bytes, then check that the character found really
    // ends at `at`; otherwise the byte before `at` stands alone.
    size_t start = at - 1;
    while (start > 0 && at - start < 4 && Continuation(static_cast<unsigned char>(text[start]))) --start;
    // In A안 (1 + 3 bytes), going back from 4 stops at 1, and 1 + 3 = 4 confirms it.
    return start + CharLength(text, start) == at ? start : at - 1;
}

size_t Count(std::string_view text) {
    size_t n = 0;
    for (size_t at = 0; at < text.size(); at = Next(text, at)) ++n;
    return n;
}

size_t Advance(std::string_view text, size_t from, size_t chars) {
    size_t at = from;
    for (size_t i = 0; i < chars && at < text.size(); ++i) at = Next(text, at);
    return at;
}

std::string Printable(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size(); at = Next(text, at)) {
        const auto c = static_cast<unsigned char>(text[at]);
        // Bytes of longer characters are 0x80 or above, so this test can't hit one.
        if (c < 0x20 || c == 0x7F) continue;
        out.append(text.substr(at, CharLength(text, at)));
    }
    return out;
}

}  // namespace swingshot::ui::Utf8
