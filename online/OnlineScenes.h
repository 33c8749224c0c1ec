#pragma once
#include <functional>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace swingshot {

/// Registers the connection scene and the matchmaking scene. `services` makes whatever long-lived
/// services a scene opened on its own still lacks (profile, skins) before the screen is built.
void RegisterOnlineScenes(engine::Engine& engine, std::function<void(engine::Scene&)> services);
/// The online kit's settings and the background connection, for a menu scene.
void AddBackgroundConnection(engine::Scene& scene);

}  // namespace swingshot
