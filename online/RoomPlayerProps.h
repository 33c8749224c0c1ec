#pragma once
#include <cstdint>
#include <string>

#include "engine/net/NetValue.h"

namespace engine {
class RoomService;
struct RoomPlayer;
}  // namespace engine

namespace swingshot {

/// What a room player's property table says about it, with the values taken when a key is missing.
struct RoomPlayerInfo {
    std::string playerID = "Player";
    std::string nickName;
    int32_t skinIndex = 0;
    int32_t numTrophies = 1;
};

/// The local player's table: "skinIndex" (the selected skin), "playerID" and "numTrophies", in
/// that order.
engine::NetTable LocalPlayerProperties();
/// Publishes LocalPlayerProperties() on the local player, in one call.
bool PublishLocalPlayerProperties(engine::RoomService& rooms);
/// Reads a room player's identity, nickname, skin and trophies.
RoomPlayerInfo ReadRoomPlayer(const engine::RoomPlayer& player);

}  // namespace swingshot
