/*
 * Routes a scene change through a hook when one is set and otherwise loads directly:
 * DefaultTransition falls back to Load, and SyncedFade to the room service.
 */
#include "kit/SceneFlow.h"

#include <stdexcept>

#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "engine/scene/SceneManager.h"

namespace swingshot {

void SceneFlow::DefaultTransition(const std::string& sceneName) {
    if (defaultTransition) {
        defaultTransition(sceneName);
        return;
    }
    Load(sceneName);
}

void SceneFlow::SyncedFade(const std::string& sceneName) {
    if (syncedFade) {
        syncedFade(sceneName);
        return;
    }
    // Checked up front, so an unknown name throws here and never reaches the room service.
    if (!engine::Engine::Current().scenes().IsRegistered(sceneName)) {
        throw std::invalid_argument("SceneFlow: no scene named '" + sceneName + "'");
    }
    engine::Engine::Current().roomService().LoadLevel(sceneName);
}

void SceneFlow::Load(const std::string& sceneName) {
    if (!engine::Engine::Current().scenes().LoadScene(sceneName)) {
        throw std::invalid_argument("SceneFlow: no scene named '" + sceneName + "'");
    }
}

}  // namespace swingshot
