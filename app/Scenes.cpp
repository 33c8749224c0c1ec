#include "app/App.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "match/GameScene.h"

namespace swingshot {

void RegisterScenes(engine::Engine& eng) {
    eng.scenes().Register(kSetupSceneName, [](engine::Scene& scene) {
        scene.CreateObject("Setup");
        engine::Log::Info("start-up: no game scene is built yet; staying in the start-up scene");
    });
    RegisterMatchScenes(eng);
}

}  // namespace swingshot
