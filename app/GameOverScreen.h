#pragma once

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace swingshot {

/// The debug scene that sends the player to the game-over screen with a head-to-head roster and a
/// chosen outcome: SWINGSHOT_GAME_OVER = "win", "loss", "draw" or "none" (no winner reported).
inline constexpr const char* kGameOverRehearsalSceneName = "GameOverRehearsal";

/// The game-over scene: the two golfers in their skins, the outcome, the trophies, coins and key
/// won or lost, the tunnel flash and confetti of a win, and the bottom buttons (main menu; the
/// rematch panel has its place above it).
void BuildGameOverScreen(engine::Scene& scene);
/// Registers the game-over scene and its rehearsal.
void RegisterGameOverScenes(engine::Engine& engine);

}  // namespace swingshot
