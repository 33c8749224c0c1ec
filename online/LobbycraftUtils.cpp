/*
 * Makes short room names from random letters and the current local minute and second.
 */
#include "online/LobbycraftUtils.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/core/Random.h"

namespace swingshot {

namespace {

std::tm SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) {
        throw std::runtime_error(std::string("LobbycraftUtils: cannot read the local time: ") +
                                 std::strerror(errno));
    }
    return local;
}

}  // namespace

std::string LobbycraftUtils::GenRoomName() {
    std::string name;
    for (int i = 0; i < 4; ++i) name += GetRandomLetter();
    const std::tm now = localTime ? localTime() : SystemLocalTime();
    // Without padding, 1:23 and 12:3 both end in "123", so the digits alone do not tell two times
    // apart.
    name += std::to_string(now.tm_min);
    name += std::to_string(now.tm_sec);
    return name;
}

char LobbycraftUtils::GetRandomLetter() {
    static const char* kLetters = "abcdefghijklmnopqrstuvwxyz";
    // Relies on RangeI leaving out its upper bound: index 26 is the string's terminating null.
    return kLetters[engine::Random::RangeI(0, 26)];
}

}  // namespace swingshot
