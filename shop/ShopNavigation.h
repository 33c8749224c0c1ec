#pragma once
#include <functional>
#include <string>

namespace swingshot {

/// How the shop's parts change scene (the chest item, the counters, the back button). The app
/// installs its fade transition at start-up; without one the scene is loaded plainly.
struct ShopNavigation {
    static inline std::function<void(const std::string&)> transition;
    /// Leaves for `sceneName` by the installed transition.
    static void Go(const std::string& sceneName);
};

}  // namespace swingshot
