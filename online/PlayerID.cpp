/*
 * Looks for the identity in memory, then in the preferences, and creates and stores a new one only
 * when both are empty.
 */
#include "online/PlayerID.h"

#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"

namespace swingshot {

namespace {
constexpr const char* kPlayerIDKey = "playerID";
}

const std::string& PlayerID::GetID() {
    if (playerID.empty()) SetID();
    return playerID;
}

void PlayerID::SetID() {
    playerID = engine::PlayerPrefs::GetString(kPlayerIDKey, "");
    if (playerID.empty()) SetNewID();
}

void PlayerID::SetNewID() {
    playerID = engine::Guid::New().ToBase64();
    engine::PlayerPrefs::SetString(kPlayerIDKey, playerID);
}

}  // namespace swingshot
