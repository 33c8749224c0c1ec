#include "app/App.h"
#include "app/Setup.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"

namespace swingshot {

void RegisterScenes(engine::Engine& eng) {
    eng.scenes().Register(kSetupSceneName, [](engine::Scene& scene) {
        scene.CreateObject("Setup").AddComponent<Setup>();
    });
}

}  // namespace swingshot
