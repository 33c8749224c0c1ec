/*
 * Turns a game scene into a networked match when the room service has a current room, and leaves
 * the scene untouched otherwise. AddOnlineMatch takes the match's number from RoomMatchCount,
 * mixes it with the room name in RoomMatchSeed and hands the result to the map manager, so clients
 * draw from the same seed. It then ties each of the two balls to its owner's room actor number.
 * The match count is static and outlives scenes, so clients agree only while each one advances it
 * once per match.
 */
#include "match/OnlineMatch.h"

#include <algorithm>

#include "course/GolfBall.h"
#include "course/MapManager.h"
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

uint64_t RoomMatchSeed(std::string_view roomName, int matchInRoom) {
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the name, then a splitmix finish
    // The cast keeps bytes above 127 from sign-extending, so the hash does not depend on whether
    // the platform's char is signed.
    for (const char c : roomName) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    // Match 0 contributes nothing here, so the first seed comes from the name alone; later numbers
    // change the hash before the final mixing.
    h ^= static_cast<uint64_t>(matchInRoom) * 0x9e3779b97f4a7c15ull;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

// Only the latest room is remembered: calls for A, A, B, A return 0, 1, 0, 0.
int RoomMatchCount::Next(const std::string& roomName) {
    if (roomName != room) {
        room = roomName;
        matches = 0;
        return 0;
    }
    return ++matches;
}

int OnlineOpponentSkin() {
    if (!InOnlineRoom()) return -1;
    const engine::RoomPlayer* opponent = Opponent(*engine::Engine::Current().roomService().CurrentRoom());
    // A negative published index is raised to 0, which leaves -1 to mean that there is no
    // opponent.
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
    session.playedInRoom = true;
    const int matchInRoom = RoomMatchCount::Next(room->name);
    if (round.mapManager) round.mapManager->ShareDraws(RoomMatchSeed(room->name, matchInRoom));
    session.gameConnectionManager = &BuildMatchConnectionScreen(scene);
    scene.CreateObject("TextSpawner").AddComponent<TextSpawner>().viewId = kTextSpawnerViewId;
    if (session.mainPlayer && session.mainPlayer->golfBall) {
        session.mainPlayer->golfBall->viewId = BallViewId(rooms.LocalPlayer().actorNumber);
    }
    const engine::RoomPlayer* opponent = Opponent(*room);
    // Without an opponent or a golfer in slot 1, the session's opponent fields stay as they were.
    if (opponent && round.players.size() > kOpponentStandIn && round.players[kOpponentStandIn]) {
        PlayerController& standIn = *round.players[kOpponentStandIn];
        session.opponentPlayer = &standIn;
        session.opponentNickname = opponent->nickname;
        if (standIn.golfBall) standIn.golfBall->viewId = BallViewId(opponent->actorNumber);
    }
    engine::Log::Info("online match: room " + room->name + ", " + std::to_string(room->PlayerCount()) +
                      " player(s), opponent " + (opponent ? opponent->nickname : std::string("none")) +
                      ", match " + std::to_string(matchInRoom) + " in this room");
}

}  // namespace swingshot
