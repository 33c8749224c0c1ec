#pragma once

namespace engine {
class Engine;
}

namespace swingshot {

/// Name of the scene that shows off the renderer: a green on water, terrain, a ball in flight, UI.
inline constexpr const char* kDemoSceneName = "DemoScene";

/// Registers "DemoScene".
void RegisterDemoScene(engine::Engine& engine);

}  // namespace swingshot
