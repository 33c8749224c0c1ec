#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/RoomTypes.h"
#include "engine/time/Routine.h"
#include "online/RoomListenerComponent.h"

namespace swingshot {

class PlayerDisplay;

/// Random matchmaking: puts the player into a random room with one opponent, or, when none comes
/// within `maxWaitTime` (or the room service is offline), makes up a bot opponent and plays offline.
/// Either way it fills the match roster (GameInfo) and loads the game scene behind the fade, the
/// room host through the room-synchronised load so that both players arrive together.
class MatchmakingManager : public RoomListenerComponent {
public:
    /// Seconds without a match after which a bot is played. Scene data.
    float maxWaitTime = 15;
    /// Players per room; a room is full at this count. Scene data.
    uint8_t maxPlayers = 2;
    /// Seconds between finding the match and loading the game scene. Scene data.
    float matchFoundDelay = 2;
    /// Set when the bot fallback has started.
    bool shouldPlayOffline = false;
    /// Raised after the roster has been refreshed from the room.
    engine::Event<const std::vector<engine::RoomPlayer>&> OnPlayersChanged;
    /// Raised when the match is complete: the other player, or null for a bot.
    engine::Event<const engine::RoomPlayer*> OnMatchFound;
    /// Raised on every matchmaking failure.
    engine::Event<> OnError;
    /// Seconds since the scene started.
    float matchmakingTimer = 0;
    bool hasError = false;
    bool matchFound = false;
    /// Index 0 shows the local player, index 1 the opponent. Scene data.
    std::vector<PlayerDisplay*> playerDisplays;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Leaves the room (keeping the seat) and goes back to the main menu.
    void Cancel();

    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(const engine::RoomPlayer& player) override;
    void OnPlayerPropertiesUpdated(const engine::RoomPlayer& player, const engine::NetTable& changed) override;
    void OnPlayerLeftRoom(const engine::RoomPlayer& player) override;
    void OnHostSwitched(const engine::RoomPlayer& newHost) override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnDisconnected(engine::DisconnectCause cause) override;
    void OnConnectedToMaster() override;

private:
    engine::Routine WaitForConnectionRoutine();
    void StartMatchmaking();
    void CheckLoadGameScene();
    void LoadGameScene();
    void ReportError();
    void RefreshRoster();
    void PlayBot();
    void SetBotInfo();
    int RoomPlayerCount() const;
};

/// The bot opponent's trophies: trunc(max(1, n + r)), r uniform in ±(0.25·n + 10).
int32_t BotTrophies(int32_t playerTrophies, float unitRandom);

}  // namespace swingshot
