#pragma once
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace swingshot {

/// The deck scene: the deck's slots at the top, the collection in a grid, the coins, Done. Needs
/// the DeckManager and the PlayerProfile by its first frame. `transition` leaves for a scene behind
/// the app's fade (Done goes to the main menu).
void BuildDeckScreen(engine::Scene& scene, std::function<void(const std::string&)> transition);

}  // namespace swingshot
