#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace swingshot::ui {

/// Steps through UTF-8 text by characters (code points), so 安 is one step like A. A malformed
/// byte counts as one character of its own, so bad input can still be stepped over and deleted.
namespace Utf8 {
/// Byte length of the character that starts at `at` (1 for a malformed byte); `at` < size.
size_t CharLength(std::string_view text, size_t at);
/// Byte offset of the character after the one at `at` (the size at the end).
size_t Next(std::string_view text, size_t at);
/// Byte offset of the character before `at` (0 at the start).
size_t Previous(std::string_view text, size_t at);
/// Number of characters.
size_t Count(std::string_view text);
/// Byte offset after the first `chars` characters (the size when there are fewer).
size_t Advance(std::string_view text, size_t from, size_t chars);
/// The text without control characters (line breaks, tabs, DEL): what a one-line field accepts.
std::string Printable(std::string_view text);
}  // namespace Utf8

}  // namespace swingshot::ui
