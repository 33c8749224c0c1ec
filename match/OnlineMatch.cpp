#include "match/OnlineMatch.h"

#include "course/GolfBall.h"
#include "course/TextSpawner.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/RoundManager.h"
#include "online/LobbycraftManager.h"
#include "online/MatchConnectionScreen.h"

namespace swingshot {

namespace {
/// The score-text spawner's id: a scene object, the same on every client.
constexpr int kTextSpawnerViewId = 1;
/// Each player's ball is the first object of its player's id range.
int BallViewId(int actor) { return actor * 1000 + 1; }
}  // namespace

bool InOnlineRoom() {
    const engine::RoomService& rooms = engine::Engine::Current().roomService();
    return rooms.InRoom() && !rooms.offlineMode();
}

void AddOnlineMatch(engine::Scene& scene, GameManager& session, RoundManager& round) {
    const engine::RoomService& rooms = engine::Engine::Current().roomService();
    const engine::Room* room = rooms.CurrentRoom();
    if (!room) return;
    LobbycraftManager::AddTo(scene);
    session.gameConnectionManager = &BuildMatchConnectionScreen(scene);
    scene.CreateObject("TextSpawner").AddComponent<TextSpawner>().viewId = kTextSpawnerViewId;
    if (session.mainPlayer && session.mainPlayer->golfBall) {
        session.mainPlayer->golfBall->viewId = BallViewId(rooms.LocalPlayer().actorNumber);
    }
    const engine::RoomPlayer* opponent = nullptr;
    for (const engine::RoomPlayer& p : room->players) {
        if (!p.isLocal) {
            opponent = &p;
            break;
        }
    }
    if (opponent && round.players.size() > 1 && round.players[1]) {
        PlayerController& standIn = *round.players[1];
        session.opponentPlayer = &standIn;
        session.opponentNickname = opponent->nickname;
        if (standIn.golfBall) standIn.golfBall->viewId = BallViewId(opponent->actorNumber);
    }
    engine::Log::Info("online match: room " + room->name + ", " + std::to_string(room->PlayerCount()) +
                      " player(s), opponent " + (opponent ? opponent->nickname : std::string("none")));
}

}  // namespace swingshot
