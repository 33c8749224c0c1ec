/*
 * Builds the matchmaking scene in code and wires its parts together. The online settings are
 * copied into the manager's fields, the two seats are handed to it as displays, and the screen
 * component gets pointers to the manager, the notice, the status label and the exit button. Parts
 * that others refer to are created first, so the manager and the notice must exist before the
 * screen component is filled in and switched on.
 */
#include "online/MatchmakingScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/LobbyStage.h"
#include "online/LobbycraftManager.h"
#include "online/MatchmakingManager.h"
#include "online/OnlineContent.h"
#include "online/OnlineNotice.h"
#include "online/PlayerDisplay.h"
#include "online/SampleMatchmakingUI.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;
}  // namespace

void BuildMatchmakingScreen(engine::Scene& scene) {
    LobbycraftManager::AddTo(scene);
    const OnlineContent& content = OnlineContent::Default();
    BuildLobbyStage(scene, engine::Color::FromBytes(0x3f, 0x9b, 0xff));
    Transform& top = ui::Canvas(scene, "Matchmaking").transform();
    ui::Text(ui::Rect(top, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -90), Vec2(500, 70), Vec2(0.5f, 1))), "MATCHMAKING", 50,
             kWhite);
    ui::Text(ui::Rect(top, "Vs", Place::At(Vec2(0.5f), Vec2(0, -250), Vec2(80, 80))), "VS", 48, kSun);

    GameObject& managerObject = scene.CreateObject("MatchmakingManager");
    MatchmakingManager& manager = managerObject.AddComponent<MatchmakingManager>();
    // These three values replace the manager's in-class defaults. Narrowing the player count to
    // uint8_t loses nothing, because the content loader accepts only 2 to 16.
    manager.maxWaitTime = content.matchmakingMaxWaitTime;
    manager.maxPlayers = static_cast<uint8_t>(content.maxPlayers);
    manager.matchFoundDelay = content.matchFoundDelay;
    // The player on the left over their plate, the opponent on the right.
    manager.playerDisplays.push_back(&BuildLobbySeat(scene, top, "LocalDisplay", {0.95f, -140, -25}).display);
    // The push order gives the index its meaning, so the local seat must stay at 0 and the
    // opponent's at 1. The numbers mirror the first seat's: 0.95, -140, -25 against -0.95, 140,
    // 25.
    manager.playerDisplays.push_back(&BuildLobbySeat(scene, top, "OpponentDisplay", {-0.95f, 140, 25}).display);

    engine::TextLabel& status =
        ui::Text(ui::Rect(top, "Status", Place::At(Vec2(0.5f, 1), Vec2(0, -190), Vec2(480, 60), Vec2(0.5f, 1))), "", 34, kSun);
    engine::Button& exit =
        ui::ChunkyButton(top, "CancelButton", Vec2(0.5f, 0), Vec2(0, 140), Vec2(280, 96), "CANCEL", ui::kRedButton);
    // The handler keeps a reference to the manager component, so the manager has to live as long
    // as the button can be pressed.
    exit.onClick.Subscribe([&manager] { manager.Cancel(); });

    OnlineNotice notice = BuildOnlineNotice(top, "NoConnectionPopup", "NO CONNECTION",
                                            "No match could be made.\nThe game server cannot be reached.", ui::kRedButton);
    // The screen's object starts inactive so that its fields are in place when it wakes.
    GameObject& uiObject = scene.CreateObject("MatchmakingUI");
    uiObject.SetActive(false);
    SampleMatchmakingUI& screen = uiObject.AddComponent<SampleMatchmakingUI>();
    screen.matchmakingManager = &manager;
    screen.noConnectionPopup = &notice.root;
    screen.status = &status;
    screen.exitButton = &exit.gameObject();
    uiObject.SetActive(true);
    // This button is a child of the notice's card and so shows and hides with it. It is added
    // here, not in the notice builder, because its handler needs the screen component.
    ui::ChunkyButton(notice.face, "MenuButton", Vec2(0.5f, 0), Vec2(0, 70), Vec2(260, 90), "MENU", ui::kBlueButton)
        .onClick.Subscribe([&screen] { screen.MainMenu(); });
}

}  // namespace swingshot
