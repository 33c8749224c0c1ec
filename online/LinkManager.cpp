/*
 * Feeds invite links into the deep-link handler and acts on what it reports. Each Update posts the
 * links other copies handed over, then lets the handler activate one, while the events subscribed
 * in OnEnable lead to LinkActivated or LinkRefused. Only the component held in Instance polls or
 * subscribes, so a duplicate does nothing.
 */
#include "online/LinkManager.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "kit/SceneNames.h"
#include "online/DeepLinkHandler.h"
#include "online/LinkNotice.h"
#include "online/PrivateRoomInfo.h"

namespace swingshot {

void LinkManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void LinkManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LinkManager::OnEnable() {
    // Relies on Awake having claimed Instance. A duplicate that subscribed would store the request
    // and ask for the load a second time.
    if (Instance != this) return;
    activated_ = DeepLinkHandler::OnLinkActivated.Subscribe(
        [this](const std::map<std::string, std::string>& query) { LinkActivated(query); });
    refused_ = DeepLinkHandler::OnLinkRefused.Subscribe([this](const std::string& why) { LinkRefused(why); });
}

void LinkManager::OnDisable() {
    DeepLinkHandler::OnLinkActivated.Unsubscribe(activated_);
    DeepLinkHandler::OnLinkRefused.Unsubscribe(refused_);
    activated_ = refused_ = 0;
}

void LinkManager::Update() {
    if (Instance != this) return;
    if (takeHandedOverLinks) {
        for (std::string& link : takeHandedOverLinks()) {
            engine::Log::Info("invite link handed over by another copy");
            DeepLinkHandler::Post(std::move(link));
        }
    }
    // Posting comes first, so links keep being collected during a scene change; only their
    // activation waits.
    if (!sceneChangeUnderWay || !sceneChangeUnderWay()) DeepLinkHandler::ActivateNext();
}

void LinkManager::LinkActivated(const std::map<std::string, std::string>& query) {
    engine::Log::Info("Launcher link");
    const auto room = query.find("roomid");
    if (room == query.end()) return;
    const auto region = query.find("region");
    // The request is stored before the load is asked for, so the private-room scene can find it. A
    // missing region is passed on as an empty string.
    PrivateRoomInfo::SetLinkInfo(room->second, region == query.end() ? std::string() : region->second);
    engine::Engine::Current().scenes().LoadScene(scenes::kPrivateRoom);
}

void LinkManager::LinkRefused(const std::string& why) {
    if (LinkNotice::Instance) LinkNotice::Instance->Show("Invite link refused:\n" + why);
}

}  // namespace swingshot
