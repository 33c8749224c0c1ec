/*
 * Tests a nickname for blankness, then for length counted in characters instead of bytes, and
 * returns the first failing test's message.
 */
#include "progression/NicknameRule.h"

#include "kit/ui/Utf8.h"

namespace swingshot {

std::string NicknameProblem(std::string_view name) {
    if (name.find_first_not_of(" \t") == std::string_view::npos) return "A name cannot be empty";
    if (ui::Utf8::Count(name) > static_cast<size_t>(kNicknameMaxChars)) {
        return "At most " + std::to_string(kNicknameMaxChars) + " characters";
    }
    return {};
}

}  // namespace swingshot
