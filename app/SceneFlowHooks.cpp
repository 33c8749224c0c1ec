/*
 * Fills the scene-change callbacks of SceneFlow and SceneTransitions; each lambda looks up the
 * overlay or engine when called, so installing them neither creates the overlay nor needs a room.
 */
#include "app/SceneFlowHooks.h"

#include "app/SceneTransitions.h"
#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "kit/SceneFlow.h"

namespace swingshot {

void InstallSceneFlowHooks() {
    SceneTransitions::syncedLoader = [](const std::string& scene) {
        engine::Engine::Current().roomService().LoadLevel(scene);
    };
    SceneFlow::defaultTransition = [](const std::string& scene) { SceneTransitions::Instance().DefaultTransition(scene); };
    SceneFlow::syncedFade = [](const std::string& scene) { SceneTransitions::Instance().SyncedFade(scene); };
}

}  // namespace swingshot
