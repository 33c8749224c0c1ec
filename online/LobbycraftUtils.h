#pragma once
#include <ctime>
#include <functional>
#include <string>

namespace swingshot {

/// Helpers of the online kit. Main thread only.
class LobbycraftUtils {
public:
    LobbycraftUtils() = delete;

    /// Source of the local wall-clock time used in room names; empty (the default) means the
    /// system's local time. Tests set it to fix the time.
    static inline std::function<std::tm()> localTime;

    /// A new private-room name: four random lowercase letters, then the local minute and second
    /// without leading zeros (at 12:05:37: "abcd537").
    static std::string GenRoomName();

private:
    static char GetRandomLetter();
};

}  // namespace swingshot
