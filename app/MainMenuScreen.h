#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// The main menu: the trophy bar with the league, the player's golfer with its name plate, the
/// deck row's place, Play and the buttons to the other screens, the navigation bar, the settings
/// panel, the coming-soon notice and the league popup.
void BuildMainMenuScreen(engine::Scene& scene);

}  // namespace swingshot
