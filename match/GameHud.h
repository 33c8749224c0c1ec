#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

class GameManager;
class RoundManager;

/// Builds the game scene's HUD canvas in portrait layout (540×960 reference, any window size):
/// start menu with Play, top bar with the round and remaining lines and the wins count, the
/// in-match leaderboard, waiting note, swipe hint, shots indicator, wind pill, take-shot button,
/// and the won and eliminated panels with Continue. Wires it into `session` (HUD, hint, shots).
/// Works headless: the canvas is plain state that a renderer may draw.
void BuildGameHud(engine::Scene& scene, GameManager& session, RoundManager& round);

}  // namespace swingshot
