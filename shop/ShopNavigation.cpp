/*
 * Changes scene through the installed transition, or loads the scene directly when none is set.
 */
#include "shop/ShopNavigation.h"

#include "engine/loop/Engine.h"

namespace swingshot {

void ShopNavigation::Go(const std::string& sceneName) {
    if (transition) {
        transition(sceneName);
    } else {
        engine::Engine::Current().scenes().LoadScene(sceneName);
    }
}

}  // namespace swingshot
