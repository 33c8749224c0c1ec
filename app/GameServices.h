#pragma once
#include <filesystem>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace swingshot {

/// Creates the long-lived services object of the start-up scene: PlayerProfile, LeagueManager,
/// Colors, KeyManager, SkinManager, EmoteManager and the DeckManager with its cards, with the league, colour,
/// skin and card tables read from
/// `assetsDir` (leagues.json, colors.json, skins.json, cards.json). It is kept across scene loads. Throws
/// std::runtime_error on bad data files.
engine::GameObject& CreateGameServices(engine::Scene& scene, const std::filesystem::path& assetsDir);
/// The services a menu needs, for a scene opened without the start-up scene before it (from the
/// command line, or after a match that made only a bare profile): whatever is missing is made.
void EnsureGameServices(engine::Scene& scene, const std::filesystem::path& assetsDir);

}  // namespace swingshot
