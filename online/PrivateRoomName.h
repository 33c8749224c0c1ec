#pragma once
#include <string>

namespace swingshot {

/// Names of private rooms. Anyone who knows the name can take the friend's seat, so the name is
/// the invite's secret: 96 bits from the kernel's random source, never the game's seeded generator
/// or the clock.
class PrivateRoomName {
public:
    PrivateRoomName() = delete;

    /// "f" followed by 24 lowercase hex digits. Throws std::runtime_error when the kernel gives no
    /// random bytes (a room name must never fall back to something guessable).
    static std::string New();
};

}  // namespace swingshot
