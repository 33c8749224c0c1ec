/*
 * Takes the request left in PrivateRoomInfo, connects to the room's region, enters the room and
 * starts the match once it is full. Start turns the request into a host or join flag, and the
 * master-server callback acts on that flag. Entering the room publishes the local player's
 * properties, and property updates refill the roster and the displays. When the room is full, the
 * host alone schedules the scene load. Failed steps are raised through OnError.
 */
#include "online/PrivateRoomManager.h"

#include "engine/core/Log.h"
#include "engine/net/RoomService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "kit/GameInfo.h"
#include "kit/SceneFlow.h"
#include "online/InviteLink.h"
#include "online/LobbycraftManager.h"
#include "online/PlayerDisplay.h"
#include "online/PrivateRoomInfo.h"
#include "online/RoomPlayerProps.h"

namespace swingshot {

// Only the host calls LoadLevel, so guests depend on this setting to follow into the game scene.
void PrivateRoomManager::Awake() { rooms().SetAutomaticallySyncScene(true); }

// If a connection is up, Start only drops it and OnDisconnected opens the new one; otherwise it
// connects directly. Without a request neither flag is set here, and connecting leads to no room.
void PrivateRoomManager::Start() {
    GameInfo::Reset();
    // Copied because the request is cleared at the end of Start, while the later callbacks still
    // need the room and region.
    roomName_ = PrivateRoomInfo::RoomName();
    region_ = PrivateRoomInfo::Region();
    HideDisplays();
    if (PrivateRoomInfo::HasLink()) {
        engine::Log::Info("Has Link");
        joinRoomWhenConnectedAndReady_ = true;
    } else if (PrivateRoomInfo::IsHost()) {
        engine::Log::Info("Is Host");
        hostRoomWhenConnectedAndReady_ = true;
    }
    // A fresh connection to the room's region: the one the menu had may be another region's.
    if (rooms().IsConnected()) rooms().Disconnect();
    else ConnectToHostRegion();
    PrivateRoomInfo::Clear();
}

// Carries over the service's app id, version, default region and address list, and sets the region
// and the online start for this room. A false result means that the attempt did not begin, so it
// is reported here.
void PrivateRoomManager::ConnectToHostRegion() {
    engine::Log::Info("private room: connecting to region '" + region_ + "'");
    engine::RoomServiceSettings settings;
    settings.fixedRegion = RegionToConnect(region_, rooms().settings().regionAddresses);
    settings.appId = rooms().settings().appId;
    settings.appVersion = rooms().settings().appVersion;
    settings.defaultRegion = rooms().settings().defaultRegion;
    settings.regionAddresses = rooms().settings().regionAddresses;
    settings.startInOfflineMode = false;
    if (rooms().offlineMode()) rooms().SetOfflineMode(false);
    if (!rooms().ConnectUsingSettings(settings)) {
        engine::Log::Warning("private room: no connection to region '" + region_ + "' could start");
        OnError.Invoke();
    }
}

// Also the second half of Start's disconnect-then-connect path. It runs for every cause.
void PrivateRoomManager::OnDisconnected(engine::DisconnectCause cause) {
    engine::Log::Info("private room: disconnected (" + std::string(engine::ToString(cause)) + "); connecting again");
    ConnectToHostRegion();
}

// The flag is cleared whether or not the attempt worked, so one request leads to one attempt even
// if the master server is reached again.
void PrivateRoomManager::OnConnectedToMaster() {
    if (hostRoomWhenConnectedAndReady_) {
        engine::Log::Info("private room: connected; hosting");
        HostNewRoom();
        hostRoomWhenConnectedAndReady_ = false;
    } else if (joinRoomWhenConnectedAndReady_) {
        engine::Log::Info("private room: connected; joining");
        JoinExistingRoom();
        joinRoomWhenConnectedAndReady_ = false;
    }
}

void PrivateRoomManager::HostNewRoom() {
    engine::Log::Info("HostNewRoom");
    if (rooms().IsConnectedAndReady()) {
        engine::Log::Info("HostNewRoom: Ready To Host");
        JoinOrCreateRoom();
    } else {
        engine::Log::Info("HostNewRoom: Error Hosting");
        OnError.Invoke();
    }
}

// The region check matters because JoinOrCreateRoom creates what it cannot find: in the wrong
// region a guest would end up alone in a new room of the same name.
void PrivateRoomManager::JoinExistingRoom() {
    engine::Log::Info("JoinExistingRoom");
    engine::Log::Info("link region: " + region_);
    engine::Log::Info("current region: " + rooms().CurrentRegion());
    if (rooms().IsConnectedAndReady() && !rooms().InRoom() && InSameRegion()) {
        engine::Log::Info("JoinExistingRoom: Ready To Join");
        JoinOrCreateRoom();
    } else {
        engine::Log::Info("JoinExistingRoom: Error Joining");
        OnError.Invoke();
    }
}

bool PrivateRoomManager::InSameRegion() const { return swingshot::InSameRegion(region_, rooms().CurrentRegion()); }

// Host and guest share this call, so whichever arrives first creates the room. It is hidden, and
// players enter it by name.
void PrivateRoomManager::JoinOrCreateRoom() {
    engine::RoomOptions options;
    options.isVisible = false;
    options.maxPlayers = maxPlayers;
    if (!rooms().JoinOrCreateRoom(roomName_, options)) OnError.Invoke();
}

void PrivateRoomManager::OnJoinRoomFailed(int code, const std::string& message) {
    engine::Log::Warning("private room: joining failed (" + std::to_string(code) + "): " + message);
    OnError.Invoke();
}

void PrivateRoomManager::OnJoinedRoom() {
    engine::Log::Info("private room: joined " + roomName_);
    PublishLocalPlayerProperties(rooms());
    OnRoomReady.Invoke();
    // The last player to arrive gets this callback for their own entry, not OnPlayerEnteredRoom,
    // so the count is checked in both.
    CheckReady();
}

void PrivateRoomManager::OnPlayerEnteredRoom(const engine::RoomPlayer& player) {
    engine::Log::Info(player.nickname + " Joined");
    CheckReady();
}

// With maxPlayers 2, the check at one player does nothing and the check at two calls Ready.
void PrivateRoomManager::CheckReady() {
    const engine::Room* room = rooms().CurrentRoom();
    if (readyWhenRoomFull && room && room->PlayerCount() == maxPlayers) Ready();
}

// OnReady is raised on each device whose check passes, but only the host schedules the load, so
// the match is started once.
void PrivateRoomManager::Ready() {
    OnReady.Invoke();
    if (rooms().IsHost()) Invoke("LoadGameScene", readyDelay, [this] { LoadGameScene(); });
}

// Checks the room again because a player may have left during readyDelay; with one of two
// remaining it raises OnError and does not load.
void PrivateRoomManager::LoadGameScene() {
    const engine::Room* room = rooms().CurrentRoom();
    if (rooms().IsConnectedAndReady() && room && room->PlayerCount() == maxPlayers) {
        engine::Log::Info("private room: starting the match");
        rooms().LoadLevel(LobbycraftManager::GameScene());
    } else {
        engine::Log::Warning("private room: the room is no longer full; not starting");
        OnError.Invoke();
    }
}

void PrivateRoomManager::OnPlayerPropertiesUpdated(const engine::RoomPlayer&, const engine::NetTable&) { RefreshPlayers(); }

void PrivateRoomManager::OnPlayerLeftRoom(const engine::RoomPlayer& player) {
    engine::Log::Info(player.nickname + " Left");
    // Reported separately, because RefreshPlayers goes through the players still in the room and
    // would not mention the one who left.
    GameInfo::PlayerLeftRoom(ReadRoomPlayer(player).playerID);
    RefreshPlayers();
}

namespace {
// The name plate is switched on its own because the display may have detached it, and then it no
// longer follows the display's object.
void ShowDisplay(PlayerDisplay& d, bool on) {
    d.gameObject().SetActive(on);
    if (d.playerInfoCanvas) d.playerInfoCanvas->gameObject().SetActive(on);
}
}  // namespace

void PrivateRoomManager::HideDisplays() {
    for (PlayerDisplay* d : playerDisplays) {
        if (d) ShowDisplay(*d, false);
    }
}

// Hides every display first, so places without a player stay hidden: one player and two displays
// show only index 0. Displays are filled in room order, not local player first, and players beyond
// the last display still enter the roster.
void PrivateRoomManager::RefreshPlayers() {
    HideDisplays();
    const engine::Room* room = rooms().CurrentRoom();
    // Outside a room the list is empty, and the event below is still raised with it.
    std::vector<engine::RoomPlayer> players = room ? room->players : std::vector<engine::RoomPlayer>{};
    for (size_t i = 0; i < players.size(); ++i) {
        const RoomPlayerInfo info = ReadRoomPlayer(players[i]);
        GameInfo::PlayerInRoom(info.playerID, info.nickName, info.skinIndex,
                               players[i].isLocal ? PlayerType::Local : PlayerType::Opponent, info.numTrophies);
        if (i < playerDisplays.size() && playerDisplays[i]) {
            PlayerDisplay& d = *playerDisplays[i];
            ShowDisplay(d, true);
            d.SetSkin(info.skinIndex);
            d.SetNickName(info.nickName);
            d.SetTrophyCount(info.numTrophies);
        }
    }
    OnPlayersChanged.Invoke(players);
}

void PrivateRoomManager::Cancel() {
    // Cancelling before a room was entered skips the leaving, but the return to the menu happens
    // either way.
    if (rooms().InRoom()) rooms().LeaveRoom(true);
    SceneFlow::DefaultTransition(LobbycraftManager::MainMenuScene());
}

}  // namespace swingshot
