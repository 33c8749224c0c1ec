#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Scene;
}

namespace swingshot {

class GameManager;
class RoundManager;

/// The golfer slot that stands in for the other player of an online match.
inline constexpr int kOpponentStandIn = 1;

/// The other player's "skinIndex" in an online room (0 when they published none); -1 outside one.
int OnlineOpponentSkin();
/// True while the room service holds this client in an online room (not the offline simulation).
bool InOnlineRoom();
/// The seed of the course and greens of the `matchInRoom`-th match (from 0) played in the room
/// named `roomName`: every client of the room computes the same, on any build.
uint64_t RoomMatchSeed(std::string_view roomName, int matchInRoom);
/// Counts the matches this run of the app starts in one room, so that a rematch in the same room
/// plays a new course while both clients still agree (both load every match of the room).
struct RoomMatchCount {
    /// The room of the last match started, and how many started there before it.
    static inline std::string room;
    static inline int matches = 0;
    /// The number of this match in `roomName`: 0 for the first one there.
    static int Next(const std::string& roomName);
};
/// What a match played in an online room adds to the game scene: the online kit's settings, the
/// connection monitor with its notices (wired to the session), the networked score-text spawner,
/// the local ball streaming its score, the course drawn from the room, and golfer 1 standing in for the other player (their name,
/// their ball's streamed score and their score texts; its shots are played here by the bot).
void AddOnlineMatch(engine::Scene& scene, GameManager& session, RoundManager& round);

}  // namespace swingshot
