#pragma once
// Shared set-up of the online kit's tests: an engine with stand-in scenes for the ones the online
// flow moves to, the online settings in place, and the lower layers' scene changes unhooked (plain
// and room-synchronised loads, no fade overlay).
#include <string>

#include "engine/loop/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "kit/GameInfo.h"
#include "kit/SceneFlow.h"
#include "online/LobbycraftManager.h"
#include "support/TestEngine.h"

namespace online_tests {

class OnlineEngine : public testing_support::TestEngine {
public:
    OnlineEngine() {
        swingshot::SceneFlow::defaultTransition = nullptr;
        swingshot::SceneFlow::syncedFade = nullptr;
        swingshot::GameInfo::Reset();
        for (const char* name : {"GameScene", "SampleMainMenuScene", "GameOverScene"}) {
            engine().scenes().Register(name, [](engine::Scene&) {});
        }
        {
            engine::Engine::ActivationBatch batch(engine());
            swingshot::LobbycraftManager::AddTo(scene());
        }
        Frame();
    }
    std::string ActiveScene() { return engine().scenes().activeScene().name(); }
};

}  // namespace online_tests
