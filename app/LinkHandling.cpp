/*
 * Connects invite links to the running game, or passes a link to the copy already using the data
 * directory. At start-up the lock's inbox is emptied, then a LinkManager in the persistent scene
 * gets two callbacks: one drains that inbox, the other tells it whether a fade is running. The
 * first callback keeps a reference to `lock`, so the lock must outlive that object.
 */
#include "app/LinkHandling.h"

#include <iostream>

#include "app/SceneTransitions.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "online/DeepLinkHandler.h"
#include "online/LinkManager.h"
#include "online/LinkNotice.h"

namespace swingshot {

void StartLinkHandling(engine::Engine& eng, engine::DataDirLock& lock, const std::string& startLink) {
    const size_t stale = lock.TakeMessages().size();
    if (stale > 0) engine::Log::Info("invite links: dropped " + std::to_string(stale) + " left for an earlier copy");
    engine::Scene& kept = eng.scenes().persistentScene();
    LinkNotice::Build(kept);
    engine::GameObject& object = kept.CreateObject("LinkManager");
    LinkManager& links = object.AddComponent<LinkManager>();
    links.takeHandedOverLinks = [&lock] { return lock.TakeMessages(); };
    // Asks Existing() rather than Instance(), so the question never creates the overlay; with no
    // overlay yet the answer is false.
    links.sceneChangeUnderWay = [] {
        const SceneTransitions* fade = SceneTransitions::Existing();
        return fade && fade->rootCanvas && fade->rootCanvas->gameObject().activeSelf();
    };
    if (!startLink.empty()) DeepLinkHandler::Post(startLink);
}

int HandLinkToRunningCopy(const std::filesystem::path& dataDir, const std::string& holder, const std::string& link) {
    // Failure to leave the message gives exit status 1.
    if (!engine::DataDirLock::SendToRunningCopy(dataDir, link)) {
        std::cerr << "swingshot: another copy (" << holder << ") runs on " << dataDir.string()
                  << " but the invite link could not be left for it\n";
        return 1;
    }
    std::cout << "swingshot: handed the invite link to the copy already running (" << holder << ")\n";
    return 0;
}

}  // namespace swingshot
