#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

class GameConnectionManager;

/// The match's connection monitor and its screen: the lost-connection and opponent-left notices
/// with their countdowns, and the two failure notices with the way to the result or the menu.
/// Returns the monitor, for the match session to subscribe to.
GameConnectionManager& BuildMatchConnectionScreen(engine::Scene& scene);

}  // namespace swingshot
