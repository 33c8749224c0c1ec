#pragma once

namespace engine {
class Engine;
}

namespace swingshot {

/// Name of the screen the app shows when a scene could not be loaded.
inline constexpr const char* kProblemSceneName = "ProblemScene";

/// Registers that screen (a plain page with the error, naming the scene and what failed) and makes
/// every refused scene load lead to it, so the player sees what went wrong instead of an empty
/// window. The app keeps running; the player can close it.
void RegisterProblemScene(engine::Engine& engine);

}  // namespace swingshot
