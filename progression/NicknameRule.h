#pragma once
#include <string>
#include <string_view>

namespace swingshot {

/// Longest nickname, in characters (安 counts as one, like A): it must fit the name plates.
inline constexpr int kNicknameMaxChars = 16;

/// Why `name` cannot be a nickname, as the player reads it, or empty when it can. Refused: a name
/// that is empty or only spaces, and one longer than kNicknameMaxChars characters.
std::string NicknameProblem(std::string_view name);

}  // namespace swingshot
