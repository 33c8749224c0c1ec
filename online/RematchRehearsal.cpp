/*
 * Brings two clients into one hidden room, fills the game roster from the players' property tables
 * and moves both to the game-over scene. Joining, a player's arrival and a property update each
 * lead to CheckFull, which does nothing until two players with non-empty tables are present. From
 * then on both clients fill their roster, but the host alone schedules the load, once.
 */
#include "online/RematchRehearsal.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/net/RoomService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "kit/GameInfo.h"
#include "kit/SceneNames.h"
#include "online/LobbycraftManager.h"
#include "online/RoomPlayerProps.h"

namespace swingshot {

void RematchRehearsal::Awake() { rooms().SetAutomaticallySyncScene(true); }

void RematchRehearsal::Start() {
    engine::Log::Info("rematch rehearsal: room " + roomName);
    // When already connected and ready, the handler is called directly instead of waiting for a
    // callback; while a connection is still under way neither branch runs, and the callback does
    // the joining.
    if (rooms().IsConnectedAndReady()) OnConnectedToMaster();
    else if (!rooms().IsConnected()) rooms().ConnectUsingSettings();
}

void RematchRehearsal::OnConnectedToMaster() {
    if (rooms().InRoom()) return;
    engine::RoomOptions options;
    options.isVisible = false;
    options.maxPlayers = 2;
    rooms().JoinOrCreateRoom(roomName, options);
}

void RematchRehearsal::OnJoinRoomFailed(int code, const std::string& message) {
    engine::Log::Error("rematch rehearsal: cannot join (" + std::to_string(code) + "): " + message);
}

void RematchRehearsal::OnJoinedRoom() {
    engine::Log::Info(std::string("rematch rehearsal: in the room as ") + (rooms().IsHost() ? "room host" : "guest"));
    PublishLocalPlayerProperties(rooms());
    CheckFull();
}

void RematchRehearsal::OnPlayerEnteredRoom(const engine::RoomPlayer&) { CheckFull(); }

void RematchRehearsal::OnPlayerPropertiesUpdated(const engine::RoomPlayer&, const engine::NetTable&) { CheckFull(); }

void RematchRehearsal::FillRoster() {
    // CheckFull can come here again with each update, so the roster is emptied first to avoid
    // entering players twice.
    GameInfo::Reset();
    for (const engine::RoomPlayer& p : rooms().CurrentRoom()->players) {
        const RoomPlayerInfo info = ReadRoomPlayer(p);
        GameInfo::PlayerInRoom(info.playerID, info.nickName, info.skinIndex,
                               p.isLocal ? PlayerType::Local : PlayerType::Opponent, info.numTrophies);
        // The host is read from the room's state, so both clients name the same winner.
        if (p.actorNumber == rooms().CurrentRoom()->hostActor) GameInfo::ReportWinner(info.playerID);
    }
}

void RematchRehearsal::CheckFull() {
    const engine::Room* room = rooms().CurrentRoom();
    if (!room || room->PlayerCount() < 2) return;
    // Both tables must be in before the roster is made: the game-over screen reads it.
    for (const engine::RoomPlayer& p : room->players) {
        if (p.properties.empty()) return;
    }
    FillRoster();
    // Placed after the roster is filled, since a guest needs it too; the flag stops later updates
    // from scheduling a second load.
    if (loading_ || !rooms().IsHost()) return;
    loading_ = true;
    const std::string scene = LobbycraftManager::Instance ? LobbycraftManager::Instance->gameOverSceneName
                                                          : std::string(scenes::kGameOver);
    Invoke("LoadGameOver", loadDelay, [this, scene] {
        engine::Log::Info("rematch rehearsal: to " + scene);
        rooms().LoadLevel(scene);
    });
}

void BuildRematchRehearsal(engine::Scene& scene) {
    LobbycraftManager::AddTo(scene);
    const char* room = std::getenv("SWINGSHOT_REHEARSAL_ROOM");
    // A variable that is set but empty also gives the default.
    scene.CreateObject("RematchRehearsal").AddComponent<RematchRehearsal>().roomName =
        room && *room ? room : "rematch-rehearsal";
}

}  // namespace swingshot
