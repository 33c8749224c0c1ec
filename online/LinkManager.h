#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// Receives invite links in whatever scene is running: an accepted link with a room becomes the
/// private-room request (PrivateRoomInfo::SetLinkInfo) and loads the private-room scene; a refused
/// one shows why on the LinkNotice. One for the whole run, kept across loads.
class LinkManager : public engine::Component {
public:
    /// The manager in charge; a second one removes its own component.
    static inline LinkManager* Instance = nullptr;

    /// Links other copies of the game handed over since the last call (the data folder's inbox).
    /// Set by the app; empty means there are none.
    std::function<std::vector<std::string>()> takeHandedOverLinks;
    /// True while a change of scene is under way (a fade that will end in a load of its own). A
    /// link waits for it: its load would otherwise be overtaken by the fade's. Set by the app;
    /// empty means scenes change only by plain loads.
    std::function<bool()> sceneChangeUnderWay;

    void Awake() override;
    void OnDestroy() override;
    /// Listens to the deep-link handler while enabled.
    void OnEnable() override;
    void OnDisable() override;
    /// Collects handed-over links and activates one waiting link a frame, unless a change of scene
    /// is under way. Its load is queued after any load the scene's own Start asked for that frame,
    /// so a link given at start-up wins over the start-up scene's move to the menu.
    void Update() override;

private:
    void LinkActivated(const std::map<std::string, std::string>& query);
    void LinkRefused(const std::string& why);

    engine::SubscriptionId activated_ = 0;
    engine::SubscriptionId refused_ = 0;
};

}  // namespace swingshot
