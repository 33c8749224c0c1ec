#pragma once
#include <functional>
#include <stdexcept>
#include <string>

namespace swingshot {

/// Scene changes asked for by screens below the app: the app owns the fade overlay and sets
/// `defaultTransition` when it registers its scenes.
struct SceneFlow {
    /// The fade to a scene; set by the app (a test sets its own).
    static inline std::function<void(const std::string&)> defaultTransition;

    /// The default fade to `sceneName`. Throws std::logic_error when nothing set the fade.
    static void DefaultTransition(const std::string& sceneName) {
        if (!defaultTransition) {
            throw std::logic_error("SceneFlow: no fade to reach \"" + sceneName + "\" with; the app sets it");
        }
        defaultTransition(sceneName);
    }
};

}  // namespace swingshot
