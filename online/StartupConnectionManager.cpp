/*
 * Opens the connection when the scene starts, then waits for whichever comes first: a connected
 * event, a disconnect or the timeout. Start checks the notice that Update uses unchecked in each
 * frame.
 */
#include "online/StartupConnectionManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "kit/SceneFlow.h"
#include "online/LobbycraftManager.h"

namespace swingshot {

void StartupConnectionManager::Start() {
    if (!connectionErrorUI) throw std::logic_error("StartupConnectionManager needs its connection error notice");
    connectionErrorUI->SetActive(false);
    engine::RoomService& r = rooms();
    if (!r.IsConnected()) {
        r.ConnectUsingSettings();
        r.SetGameVersion(LobbycraftManager::Require().gameVersion);
    }
}

void StartupConnectionManager::Update() {
    timer += engine::Time::deltaTime();
    // The activeSelf test lets the message and the activation happen once and not in each frame
    // after the limit. With a limit of 5, a timer of exactly 5 still waits.
    if (timer > maxWaitTime && !hasLoadedScene && !connectionErrorUI->activeSelf()) {
        engine::Log::Info("startup connection: no connection after " + std::to_string(maxWaitTime) + " s");
        connectionErrorUI->SetActive(true);
    }
}

void StartupConnectionManager::OnConnectedToMaster() {
    engine::Log::Info("startup connection: connected to the master server");
    // A connection that arrives after the timeout still moves on to the menu; only a repeated
    // event is stopped here, so the transition starts once.
    if (hasLoadedScene) return;
    hasLoadedScene = true;
    SceneFlow::DefaultTransition(LobbycraftManager::Require().mainMenuSceneName);
}

void StartupConnectionManager::OnDisconnected(engine::DisconnectCause cause) {
    engine::Log::Warning(std::string("startup connection: disconnected: ") + engine::ToString(cause));
    // This shows the notice at once, whatever the timer says.
    if (connectionErrorUI) connectionErrorUI->SetActive(true);
}

void StartupConnectionManager::Reload() {
    SceneFlow::Load(engine::Engine::Current().scenes().activeScene().name());
}

}  // namespace swingshot
