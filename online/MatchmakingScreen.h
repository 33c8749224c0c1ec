#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// The matchmaking scene: the player's golfer and the opponent's (cycling until known) on a stage
/// with their name plates, the status line, CANCEL, and the no-connection notice with MENU.
void BuildMatchmakingScreen(engine::Scene& scene);

}  // namespace swingshot
