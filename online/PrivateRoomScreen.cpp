#include "online/PrivateRoomScreen.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "golfers/SkinLoader.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/HeadToHeadPrivateRoomUI.h"
#include "online/LobbycraftManager.h"
#include "online/OnlineContent.h"
#include "online/OnlineNotice.h"
#include "online/PlayerDisplay.h"
#include "online/PrivateRoomManager.h"
#include "shop/SkinManager.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using ui::Place;
using namespace ui::Palette;

void BuildStage(engine::Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition(Vec3(0, 1.2f, 8.5f));
    cam.transform().LookAt(Vec3(0, 0.9f, 0));
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40;
    camera.clearFlags = engine::CameraClear::SolidColor;
    // A warmer sky than random matchmaking's: this room is the friends' own.
    camera.backgroundColor = engine::Color::FromBytes(0x5a, 0x7d, 0xf0);
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(40, 160, 0));
    sun.AddComponent<engine::Light>().intensity = 1.1f;
}

struct Seat {
    PlayerDisplay& display;
    engine::TextLabel& name;
};

/// One room player's golfer at `x` and its name plate at `plateX`; hidden until the player is in.
Seat BuildSeat(engine::Scene& scene, Transform& top, const std::string& name, float x, float plateX, float turn) {
    GameObject& root = scene.CreateObject(name);
    PlayerDisplay& display = root.AddComponent<PlayerDisplay>();
    if (SkinManager::Instance && !SkinManager::Instance->skinTemplates.empty()) {
        GameObject& golfer = SkinManager::Instance->skinTemplates.at(0).Instantiate(scene);
        golfer.name = name + "Golfer";
        golfer.transform().SetParent(&root.transform(), false);
        golfer.transform().SetPosition(Vec3(x, -0.2f, 0));
        golfer.transform().SetEulerAngles(Vec3(0, turn, 0));
        display.skin = golfer.GetComponent<SkinLoader>();
    }
    GameObject& plate = ui::Rect(top, name + "Plate", Place::At(Vec2(0.5f), Vec2(plateX, -250), Vec2(230, 100)));
    ui::Panel(plate, kNavyGlass, 24);
    display.playerInfoCanvas = &plate.transform();
    engine::TextLabel& nick = ui::Text(
        ui::Rect(plate.transform(), "NickName", Place::At(Vec2(0.5f, 1), Vec2(0, -28), Vec2(220, 44))), "", 24, kWhite);
    display.nickNameText = &nick;
    display.trophyCountText = &ui::Text(
        ui::Rect(plate.transform(), "Trophies", Place::At(Vec2(0.5f, 0), Vec2(14, 26), Vec2(150, 40))), "", 26, kSun);
    ui::Text(ui::Rect(plate.transform(), "TrophyIcon", Place::At(Vec2(0.5f, 0), Vec2(-56, 26), Vec2(40, 40))), "★", 26,
             kSun);
    return {display, nick};
}
}  // namespace

void BuildPrivateRoomScreen(engine::Scene& scene) {
    LobbycraftManager::AddTo(scene);
    BuildStage(scene);
    Transform& top = ui::Canvas(scene, "PrivateRoom").transform();
    ui::Text(ui::Rect(top, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -90), Vec2(500, 70), Vec2(0.5f, 1))),
             "PLAY A FRIEND", 50, kWhite);
    ui::Text(ui::Rect(top, "Vs", Place::At(Vec2(0.5f), Vec2(0, -250), Vec2(80, 80))), "VS", 48, kSun);

    // Built inactive: the manager and the screen wake with their fields in place.
    GameObject& managerObject = scene.CreateObject("PrivateRoomManager");
    managerObject.SetActive(false);
    PrivateRoomManager& manager = managerObject.AddComponent<PrivateRoomManager>();
    manager.maxPlayers = static_cast<uint8_t>(OnlineContent::Default().maxPlayers);
    manager.readyWhenRoomFull = true;
    // The camera looks down -z, so +x is the left of the screen: the first player stands there.
    const Seat first = BuildSeat(scene, top, "Player1Display", 1.0f, -130, -25);
    const Seat second = BuildSeat(scene, top, "Player2Display", -1.0f, 130, 25);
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
    uiObject.SetActive(true);
    managerObject.SetActive(true);
    ui::ChunkyButton(notice.face, "MenuButton", Vec2(0.5f, 0), Vec2(0, 70), Vec2(260, 90), "MENU", ui::kBlueButton)
        .onClick.Subscribe([&screen] { screen.MainMenu(); });
}

}  // namespace swingshot
