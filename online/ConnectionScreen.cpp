/*
 * Builds the connection scene and wires it: the startup manager gets the notice and the longest
 * wait, and the notice's button gets the manager's Reload. The notice has to exist before the
 * manager can point to it, and the manager before the button can call it.
 */
#include "online/ConnectionScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/LobbycraftManager.h"
#include "online/OnlineContent.h"
#include "online/OnlineNotice.h"
#include "online/StartupConnectionManager.h"

namespace swingshot {

void BuildConnectionScreen(engine::Scene& scene) {
    using engine::Vec2;
    using ui::Place;
    LobbycraftManager::AddTo(scene);
    engine::Transform& top = ui::Canvas(scene, "Connection").transform();
    ui::Panel(ui::Fill(top, "Background"), engine::Color::FromBytes(0x25, 0x4f, 0xa8), 0);
    ui::Text(ui::Rect(top, "Status", Place::At(Vec2(0.5f), Vec2(0, 60), Vec2(480, 80))), "CONNECTING…", 48,
             ui::Palette::kWhite);
    OnlineNotice notice = BuildOnlineNotice(top, "ConnectionError", "NO CONNECTION",
                                            "The game server cannot be reached.\nCheck your connection and retry.",
                                            ui::kRedButton);
    StartupConnectionManager& manager = scene.CreateObject("StartupConnectionManager").AddComponent<StartupConnectionManager>();
    manager.connectionErrorUI = &notice.root;
    manager.maxWaitTime = OnlineContent::Default().startupMaxWaitTime;
    // `manager` refers to the component added to the scene, not to a local object, so the captured
    // reference stays good after this function returns, for as long as that component lives.
    ui::ChunkyButton(notice.face, "RetryButton", Vec2(0.5f, 0), Vec2(0, 70), Vec2(260, 90), "RETRY", ui::kGreenButton)
        .onClick.Subscribe([&manager] { manager.Reload(); });
}

}  // namespace swingshot
