#pragma once
#include <functional>
#include <string>

namespace swingshot {

/// How the layers below the app change scenes: through the app's fade overlay once the app has
/// installed its hooks, or with a plain (or room-synchronised) load without them (tests, tools).
/// Main thread only.
class SceneFlow {
public:
    SceneFlow() = delete;

    /// Fade out, then a plain load. Installed by the app.
    static inline std::function<void(const std::string&)> defaultTransition;
    /// Fade out, then a room-synchronised load. Installed by the app.
    static inline std::function<void(const std::string&)> syncedFade;

    /// The fade-and-load of `sceneName`; throws std::invalid_argument for a scene never registered.
    static void DefaultTransition(const std::string& sceneName);
    /// The fade and the room-synchronised load of `sceneName` (a plain load outside a room).
    static void SyncedFade(const std::string& sceneName);
    /// A plain load at once; throws std::invalid_argument for a scene never registered.
    static void Load(const std::string& sceneName);
};

}  // namespace swingshot
