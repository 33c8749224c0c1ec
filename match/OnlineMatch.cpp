#include "match/OnlineMatch.h"

#include <algorithm>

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

const engine::RoomPlayer* Opponent(const engine::Room& room) {
    for (const engine::RoomPlayer& p : room.players) {
        if (!p.isLocal) return &p;
    }
    return nullptr;
}
}  // namespace

int OnlineOpponentSkin() {
    if (!InOnlineRoom()) return -1;
    const engine::RoomPlayer* opponent = Opponent(*engine::Engine::Current().roomService().CurrentRoom());
    return opponent ? std::max(0, engine::GetInt(opponent->properties, "skinIndex", 0)) : -1;
}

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
    const engine::RoomPlayer* opponent = Opponent(*room);
    if (opponent && round.players.size() > kOpponentStandIn && round.players[kOpponentStandIn]) {
        PlayerController& standIn = *round.players[kOpponentStandIn];
        session.opponentPlayer = &standIn;
        session.opponentNickname = opponent->nickname;
        if (standIn.golfBall) standIn.golfBall->viewId = BallViewId(opponent->actorNumber);
    }
    engine::Log::Info("online match: room " + room->name + ", " + std::to_string(room->PlayerCount()) +
                      " player(s), opponent " + (opponent ? opponent->nickname : std::string("none")));
}

}  // namespace swingshot
