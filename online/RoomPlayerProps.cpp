/*
 * Writes and reads the property table by which clients tell each other about their golfer. Writer
 * and reader share the key names, so a key renamed on one side only would make the reader fall
 * back to its default.
 */
#include "online/RoomPlayerProps.h"

#include "engine/net/RoomService.h"
#include "online/PlayerID.h"
#include "progression/PlayerProfile.h"
#include "shop/SkinManager.h"

namespace swingshot {

engine::NetTable LocalPlayerProperties() {
    const int32_t skin = SkinManager::Instance ? SkinManager::Instance->skinIndex : 0;
    // Without a profile the count is 1, the same value the reader assumes for a missing key.
    const int32_t trophies = PlayerProfile::Instance ? PlayerProfile::Instance->numTrophies() : 1;
    return {{"skinIndex", skin}, {"playerID", PlayerID::GetID()}, {"numTrophies", trophies}};
}

bool PublishLocalPlayerProperties(engine::RoomService& rooms) {
    return rooms.SetLocalPlayerProperties(LocalPlayerProperties());
}

RoomPlayerInfo ReadRoomPlayer(const engine::RoomPlayer& player) {
    RoomPlayerInfo info;
    info.playerID = engine::GetString(player.properties, "playerID", "Player");
    info.nickName = player.nickname;
    info.skinIndex = engine::GetInt(player.properties, "skinIndex", 0);
    info.numTrophies = engine::GetInt(player.properties, "numTrophies", 1);
    return info;
}

}  // namespace swingshot
