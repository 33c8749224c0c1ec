#pragma once
#include "engine/scene/Component.h"
#include "online/ConnectionEventsLink.h"

namespace swingshot {

class GameConnectionManager;

/// Base of the connection screens: while enabled, its six handlers follow the monitor's six events.
class GameConnectionUIManagerBase : public engine::Component, public ConnectionEventHandlers {
public:
    /// The monitor whose events the screen shows. Scene data.
    GameConnectionManager* gameConnectionManager = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    /// Back to the main menu, behind the fade.
    void GoToMainMenu();
    /// To the match result, behind the fade.
    virtual void GoToGameOver();

private:
    ConnectionEventsLink link_;
};

}  // namespace swingshot
