/*
 * Finds an opponent for a match, or supplies a bot, and then loads the game scene. Online,
 * StartMatchmaking joins or creates a room, and a full room makes the host schedule the load while
 * the other player waits for it. If nobody comes in time, PlayBot switches to offline mode, where
 * OnConnectedToMaster creates a room and OnJoinedRoom loads the match. Failures go through
 * ReportError, whose hasError flag stops both the bot fallback and a pending host load.
 */
#include "online/MatchmakingManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/RoomService.h"
#include "engine/time/Clock.h"
#include "kit/GameInfo.h"
#include "kit/NameGenerator.h"
#include "kit/SceneFlow.h"
#include "online/LobbycraftManager.h"
#include "online/PlayerDisplay.h"
#include "online/RoomPlayerProps.h"
#include "progression/PlayerProfile.h"
#include "shop/SkinManager.h"

namespace swingshot {

namespace {
constexpr const char* kBotID = "bot1";
// Without a profile the player counts as having 1 trophy, which is also the least a bot can get.
int32_t ProfileTrophies() { return PlayerProfile::Instance ? PlayerProfile::Instance->numTrophies() : 1; }
}  // namespace

int32_t BotTrophies(int32_t playerTrophies, float unitRandom) {
    const float n = static_cast<float>(playerTrophies);
    // The bot lands within a quarter of the player's trophies plus 10, either way. For 100
    // trophies the spread is 35, so unitRandom 0 gives 65, 0.5 gives 100 and 1 gives 135. For 1
    // trophy the lowest draw is -9.25, which the clamp lifts to 1.
    const float spread = 0.25f * n + 10.0f;
    const float r = -spread + unitRandom * 2.0f * spread;
    return static_cast<int32_t>(std::trunc(std::max(1.0f, n + r)));
}

// Only the host loads the match in an online game; this setting is what takes the other player
// along.
void MatchmakingManager::Awake() { rooms().SetAutomaticallySyncScene(true); }

void MatchmakingManager::Start() {
    GameInfo::Reset();
    if (rooms().offlineMode()) {
        // Offline there is no connection to wait for, so the search simply starts after 1 to 2
        // seconds.
        Invoke("StartMatchmaking", 1.0f + engine::Random::RangeF(0, 1), [this] { StartMatchmaking(); });
    } else {
        StartRoutine(WaitForConnectionRoutine());
    }
    // Display 0 is the local player's. The others cycle through faces until an opponent is known
    // or the search fails.
    if (!playerDisplays.empty() && playerDisplays[0]) {
        PlayerDisplay& me = *playerDisplays[0];
        me.SetSkin(SkinManager::Instance ? SkinManager::Instance->skinIndex : 0);
        me.SetNickName(PlayerProfile::Instance ? PlayerProfile::Instance->nickname() : std::string());
        me.SetTrophyCount(ProfileTrophies());
    }
    for (size_t i = 1; i < playerDisplays.size(); ++i) {
        if (playerDisplays[i]) playerDisplays[i]->StartCyclingPlayers();
    }
    engine::Log::Info("matchmaking: open");
}

engine::Routine MatchmakingManager::WaitForConnectionRoutine() {
    const float start = engine::Time::time();
    // Polls every 0.15 seconds for about a second. The search is started even if time runs out,
    // because StartMatchmaking checks the connection itself and reports the error.
    while (!rooms().IsConnectedAndReady() && !rooms().InRoom() && engine::Time::time() - start < 1.0f) {
        co_await engine::WaitSeconds(0.15f);
    }
    StartMatchmaking();
}

void MatchmakingManager::StartMatchmaking() {
    engine::Log::Info("start matchmaking");
    if (!rooms().IsConnectedAndReady()) {
        engine::Log::Warning("matchmaking: the room service is not connected");
        ReportError();
        return;
    }
    engine::RoomOptions options;
    options.maxPlayers = maxPlayers;
    rooms().JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, options);
}

void MatchmakingManager::Update() {
    matchmakingTimer += engine::Time::deltaTime();
    // PlayBot sets shouldPlayOffline, so this fires only once. The timer also runs during the
    // connection wait, which therefore counts towards maxWaitTime.
    if (!shouldPlayOffline && !hasError && !matchFound && matchmakingTimer > maxWaitTime) PlayBot();
}

void MatchmakingManager::Cancel() {
    engine::Log::Info("matchmaking: cancel");
    if (rooms().InRoom()) rooms().LeaveRoom(true);
    SceneFlow::DefaultTransition(LobbycraftManager::Require().mainMenuSceneName);
}

void MatchmakingManager::ReportError() {
    // Listeners run before the flags change, so one that reads hasError still sees its old value.
    // Several callbacks can report the same failure, and each call invokes OnError again.
    OnError.Invoke();
    hasError = true;
    matchFound = false;
    // The search is over: the opponent's place stops cycling through faces as if one were sought.
    for (size_t i = 1; i < playerDisplays.size(); ++i) {
        if (playerDisplays[i]) playerDisplays[i]->StopCyclingPlayers();
    }
}

int MatchmakingManager::RoomPlayerCount() const {
    const engine::Room* room = rooms().CurrentRoom();
    // Outside a room the count is 0, so comparing it with maxPlayers also tells that the room is
    // gone.
    return room ? room->PlayerCount() : 0;
}

void MatchmakingManager::OnJoinedRoom() {
    const engine::Room* room = rooms().CurrentRoom();
    engine::Log::Info("matchmaking: joined room " + (room ? room->name : std::string()) + " with " +
                      std::to_string(RoomPlayerCount()) + " player(s)");
    // A room already full on joining means this player completed it. No load is scheduled here,
    // because the host does that in OnPlayerEnteredRoom.
    if (RoomPlayerCount() == maxPlayers) {
        OnMatchFound.Invoke(rooms().Host());
        matchFound = true;
        engine::Log::Info("matchmaking: match found; waiting for the room host's load");
    }
    if (rooms().offlineMode()) {
        engine::Log::Info("matchmaking: offline room; playing a bot");
        SetBotInfo();
        Invoke("LoadGameScene", matchFoundDelay, [this] { LoadGameScene(); });
    }
    // The published properties are what RefreshRoster reads on the other side to fill in the
    // opponent's name, skin and trophies.
    PublishLocalPlayerProperties(rooms());
}

void MatchmakingManager::OnPlayerEnteredRoom(const engine::RoomPlayer& player) {
    if (!rooms().IsHost()) return;
    if (RoomPlayerCount() != maxPlayers) return;
    engine::Log::Info("matchmaking: match found with " + player.nickname);
    OnMatchFound.Invoke(&player);
    matchFound = true;
    // The opponent may leave or the connection drop during the delay, so CheckLoadGameScene tests
    // everything again before loading.
    Invoke("CheckLoadGameScene", matchFoundDelay, [this] { CheckLoadGameScene(); });
}

void MatchmakingManager::CheckLoadGameScene() {
    if (!hasError && rooms().IsConnectedAndReady() && rooms().InRoom() && RoomPlayerCount() == maxPlayers) {
        LoadGameScene();
        return;
    }
    engine::Log::Warning("matchmaking: the room is no longer complete");
    ReportError();
}

void MatchmakingManager::LoadGameScene() {
    engine::Log::Info("matchmaking: loading the match");
    SceneFlow::SyncedFade(LobbycraftManager::Require().gameSceneName);
    if (rooms().InRoom()) rooms().SetRoomVisible(false);
}

void MatchmakingManager::OnPlayerPropertiesUpdated(const engine::RoomPlayer&, const engine::NetTable&) { RefreshRoster(); }

void MatchmakingManager::RefreshRoster() {
    // Works on a copy of the list, which stays empty outside a room; listeners of OnPlayersChanged
    // are told in that case too.
    std::vector<engine::RoomPlayer> players;
    if (const engine::Room* room = rooms().CurrentRoom()) players = room->players;
    for (const engine::RoomPlayer& p : players) {
        const RoomPlayerInfo info = ReadRoomPlayer(p);
        GameInfo::PlayerInRoom(info.playerID, info.nickName, info.skinIndex,
                               p.isLocal ? PlayerType::Local : PlayerType::Opponent, info.numTrophies);
    }
    const std::shared_ptr<PlayerInfo> opponent = GameInfo::GetOpponentPlayerInfo(0);
    // With no opponent recorded yet, display 1 is left as it is and goes on cycling.
    if (opponent && playerDisplays.size() >= 2 && playerDisplays[1]) {
        PlayerDisplay& d = *playerDisplays[1];
        d.StopCyclingPlayers();
        d.SetSkin(opponent->skinIndex);
        d.SetNickName(opponent->nickName);
        d.SetTrophyCount(opponent->numTrophies);
        engine::Log::Info("matchmaking: opponent " + opponent->nickName);
    }
    OnPlayersChanged.Invoke(players);
}

void MatchmakingManager::OnPlayerLeftRoom(const engine::RoomPlayer& player) {
    engine::Log::Info(player.nickname + " Left");
    // Removed before the refresh, which would otherwise still find the leaver as the opponent and
    // put them back on display 1.
    GameInfo::RemovePlayer(ReadRoomPlayer(player).playerID);
    RefreshRoster();
    ReportError();
    if (rooms().InRoom()) {
        engine::Log::Info("matchmaking: leaving the room");
        rooms().LeaveRoom(true);
    }
}

void MatchmakingManager::OnHostSwitched(const engine::RoomPlayer& newHost) {
    engine::Log::Info("matchmaking: the room host is now " + newHost.nickname);
    // The pending load belonged to the former host, so the match is given up rather than handed
    // over.
    ReportError();
}

void MatchmakingManager::OnJoinRandomFailed(int code, const std::string& message) {
    engine::Log::Warning("matchmaking: join random failed (" + std::to_string(code) + "): " + message);
    ReportError();
}

void MatchmakingManager::OnCreateRoomFailed(int code, const std::string& message) {
    engine::Log::Warning("matchmaking: create room failed (" + std::to_string(code) + "): " + message);
    ReportError();
}

void MatchmakingManager::OnDisconnected(engine::DisconnectCause cause) {
    engine::Log::Warning(std::string("matchmaking: disconnected: ") + engine::ToString(cause));
    // PlayBot disconnects on purpose after setting this flag, so the disconnect is then a step
    // towards the bot match and not an error.
    if (shouldPlayOffline) {
        rooms().SetOfflineMode(true);
    } else {
        ReportError();
    }
}

void MatchmakingManager::OnConnectedToMaster() {
    // Online, the room is requested by StartMatchmaking, so only the offline case creates one
    // here.
    if (!rooms().offlineMode()) return;
    engine::RoomOptions options;
    options.maxPlayers = maxPlayers;
    rooms().CreateRoom("", options);
}

void MatchmakingManager::PlayBot() {
    engine::Log::Info("matchmaking: nobody came within " + std::to_string(static_cast<int>(maxWaitTime)) +
                      " s; playing a bot");
    SetBotInfo();
    // Must be set before Disconnect, or OnDisconnected would report an error instead of going
    // offline.
    shouldPlayOffline = true;
    // A null player tells listeners that the opponent is a bot.
    OnMatchFound.Invoke(nullptr);
    // A live connection has to end first, and OnDisconnected then turns offline mode on; with
    // none, it is turned on at once.
    if (rooms().IsConnected() && !rooms().offlineMode()) {
        rooms().Disconnect();
    } else {
        rooms().SetOfflineMode(true);
    }
}

void MatchmakingManager::SetBotInfo() {
    const std::string name = NameGenerator::GetRandomName();
    // Never the player's own skin: two look-alike golfers on the tee could not be told apart.
    const int32_t skin = SkinManager::Instance ? SkinManager::Instance->GetRandomSkinIndex(true) : 0;
    const int32_t trophies = BotTrophies(ProfileTrophies(), engine::Random::RangeF(0, 1));
    GameInfo::PlayerInRoom(kBotID, name, skin, PlayerType::OpponentBot, trophies);
    engine::Log::Info("matchmaking: bot opponent " + name);
    if (playerDisplays.size() >= 2 && playerDisplays[1]) {
        PlayerDisplay& d = *playerDisplays[1];
        d.StopCyclingPlayers();
        d.SetNickName(name);
        d.SetTrophyCount(engine::Random::RangeI(2, 10));
    }
}

}  // namespace swingshot
