#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

class GameManager;
class RoundManager;

/// True while the room service holds this client in an online room (not the offline simulation).
bool InOnlineRoom();
/// What a match played in an online room adds to the game scene: the online kit's settings, the
/// connection monitor with its notices (wired to the session), the networked score-text spawner,
/// the local ball streaming its score, and golfer 1 standing in for the other player (their name,
/// their ball's streamed score and their score texts; its shots are played here by the bot).
void AddOnlineMatch(engine::Scene& scene, GameManager& session, RoundManager& round);

}  // namespace swingshot
