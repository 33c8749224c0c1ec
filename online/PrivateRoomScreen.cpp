/*
 * Builds the play-a-friend scene in one pass: lobby stage and canvas first, then the room manager,
 * two seats, the status line and the screen component that ties them together. The manager talks
 * to the room service and the screen presents the outcome; the builder only hands over the
 * pointers between them and to the widgets. Both are created inactive and switched on once their
 * fields are set, the screen before the manager.
 */
#include "online/PrivateRoomScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/HeadToHeadPrivateRoomUI.h"
#include "online/LobbyStage.h"
#include "online/LobbycraftManager.h"
#include "online/OnlineContent.h"
#include "online/OnlineNotice.h"
#include "online/PlayerDisplay.h"
#include "online/PrivateRoomManager.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using ui::Place;
using namespace ui::Palette;
}  // namespace

void BuildPrivateRoomScreen(engine::Scene& scene) {
    LobbycraftManager::AddTo(scene);
    // A warmer sky than random matchmaking's: this room is the friends' own.
    BuildLobbyStage(scene, engine::Color::FromBytes(0x5a, 0x7d, 0xf0));
    Transform& top = ui::Canvas(scene, "PrivateRoom").transform();
    ui::Text(ui::Rect(top, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -90), Vec2(500, 70), Vec2(0.5f, 1))),
             "PLAY A FRIEND", 50, kWhite);
    ui::Text(ui::Rect(top, "Vs", Place::At(Vec2(0.5f), Vec2(0, -250), Vec2(80, 80))), "VS", 48, kSun);

    // Built inactive: the manager and the screen wake with their fields in place.
    GameObject& managerObject = scene.CreateObject("PrivateRoomManager");
    managerObject.SetActive(false);
    PrivateRoomManager& manager = managerObject.AddComponent<PrivateRoomManager>();
    // The field is a byte, so the configured count has to fit in 255; two seats are built below
    // whatever the count is.
    manager.maxPlayers = static_cast<uint8_t>(OnlineContent::Default().maxPlayers);
    manager.readyWhenRoomFull = true;
    // The camera looks down -z, so +x is the left of the screen: the first player stands there.
    const LobbySeat first = BuildLobbySeat(scene, top, "Player1Display", {1.0f, -130, -25, 230});
    // Mirrors the first seat: 1, -130 and -25 change sign while 230 stays the same.
    const LobbySeat second = BuildLobbySeat(scene, top, "Player2Display", {-1.0f, 130, 25, 230});
    manager.playerDisplays = {&first.display, &second.display};

    engine::TextLabel& status =
        ui::Text(ui::Rect(top, "Status", Place::At(Vec2(0.5f, 1), Vec2(0, -190), Vec2(480, 60), Vec2(0.5f, 1))), "", 34, kSun);
    ui::ChunkyButton(top, "CancelButton", Vec2(0.5f, 0), Vec2(0, 110), Vec2(280, 96), "BACK", ui::kRedButton)
        .onClick.Subscribe([&manager] { manager.Cancel(); });

    OnlineNotice notice = BuildOnlineNotice(top, "NoConnectionPopup", "NO CONNECTION",
                                            "The friend's room could not be reached.", ui::kRedButton);
    GameObject& uiObject = scene.CreateObject("PrivateRoomUI");
    uiObject.SetActive(false);
    HeadToHeadPrivateRoomUI& screen = uiObject.AddComponent<HeadToHeadPrivateRoomUI>();
    screen.privateRoomManager = &manager;
    screen.player1Name = &first.name;
    screen.player2Name = &second.name;
    screen.status = &status;
    screen.noConnectionPopup = &notice.root;
    // The screen wakes first, so what it sets up on waking is in place before the manager starts
    // to connect.
    uiObject.SetActive(true);
    managerObject.SetActive(true);
    // Added last because its handler needs the finished screen, while the button itself sits on
    // the notice's face.
    ui::ChunkyButton(notice.face, "MenuButton", Vec2(0.5f, 0), Vec2(0, 70), Vec2(260, 90), "MENU", ui::kBlueButton)
        .onClick.Subscribe([&screen] { screen.MainMenu(); });
}

}  // namespace swingshot
