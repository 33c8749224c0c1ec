#pragma once
#include <cstdint>

namespace swingshot {

/// Kind of a roster entry. Stored as a 32-bit signed integer; the values are fixed.
enum class PlayerType : int32_t {
    /// The player on this device.
    Local = 0,
    /// A human opponent in the room.
    Opponent = 1,
    /// The computer-controlled opponent of the matchmaking fallback.
    OpponentBot = 2,
    /// No type; never assigned by the game itself.
    None = 3,
};

}  // namespace swingshot
