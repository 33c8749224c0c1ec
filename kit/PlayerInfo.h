#pragma once
#include <cstdint>
#include <string>

#include "kit/PlayerType.h"

namespace swingshot {

/// One roster entry of GameInfo: a golfer taking part in an online match.
struct PlayerInfo {
    /// The player's room identifier (the room property "playerID"), or "bot1" for the bot.
    std::string playerID;
    /// Display name.
    std::string nickName;
    /// Index of the golfer's skin.
    int32_t skinIndex = 0;
    /// Whether the player is currently in the room.
    bool inRoom = false;
    /// The player's score in the match; 0 until someone reports it.
    float score = 0.0f;
    /// Kind of player.
    PlayerType playerType = PlayerType::Local;
    /// The player's trophy count.
    int32_t numTrophies = 0;
};

}  // namespace swingshot
