#pragma once

namespace engine {
class Scene;
}

namespace swingshot {

/// The deck scene: the deck's slots at the top, the collection in a grid, the coins, Done. Needs
/// the DeckManager and the PlayerProfile by its first frame. Done fades to the main menu.
void BuildDeckScreen(engine::Scene& scene);

}  // namespace swingshot
