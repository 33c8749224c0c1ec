#pragma once
#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace swingshot {

/// How a screen that is not built yet leads back.
struct ComingSoonScreenInfo {
    /// The scene's fixed name.
    const char* sceneName;
    /// What the player came for ("SKINS").
    const char* title;
    /// Back to the main menu behind the fade (otherwise at once), as the finished screen will.
    bool backFades;
    /// The screen offers a match against bots meanwhile (matchmaking's stand-in).
    bool offersBotMatch;
};

/// An honest stand-in for a screen whose own work is still to come: its title, a "coming soon"
/// card and a Back button to the main menu.
void BuildComingSoonScreen(engine::Scene& scene, const ComingSoonScreenInfo& info);
/// Registers the stand-in of every screen that is not built yet.
void RegisterComingSoonScreens(engine::Engine& engine);

}  // namespace swingshot
