#pragma once
#include <cstdint>

namespace swingshot {

/// Where a match's round machine stands. The round flow owns it (as RoundManager::State); the
/// golfers and the camera read it.
enum class RoundState : int32_t {
    PreGame = 0,
    MovingIn = 1,
    Shooting = 2,
    FinishingShot = 3,
    Eliminating = 4,
    NextRound = 5,
    GameOver = 6,
};

}  // namespace swingshot
