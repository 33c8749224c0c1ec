/*
 * Registers the builders of the two online scenes by name and equips a menu scene for connecting
 * in the background.
 */
#include "online/OnlineScenes.h"

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "kit/SceneNames.h"
#include "online/ConnectionManager.h"
#include "online/ConnectionScreen.h"
#include "online/LobbycraftManager.h"
#include "online/MatchmakingScreen.h"

namespace swingshot {

void RegisterOnlineScenes(engine::Engine& engine, std::function<void(engine::Scene&)> services) {
    engine.scenes().Register(scenes::kConnection, BuildConnectionScreen);
    // The function is captured by copy, so the builder can still call it after this registration
    // has returned.
    engine.scenes().Register(scenes::kMatchmaking, [services](engine::Scene& scene) {
        // Calling an empty std::function would throw, so callers may pass none.
        if (services) services(scene);
        BuildMatchmakingScreen(scene);
    });
}

void AddBackgroundConnection(engine::Scene& scene) {
    LobbycraftManager::AddTo(scene);
    scene.CreateObject("ConnectionManager").AddComponent<ConnectionManager>();
}

}  // namespace swingshot
