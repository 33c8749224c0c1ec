#include "online/MatchmakingScreen.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "golfers/SkinLoader.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/LobbycraftManager.h"
#include "online/MatchmakingManager.h"
#include "online/OnlineContent.h"
#include "online/OnlineNotice.h"
#include "online/PlayerDisplay.h"
#include "online/SampleMatchmakingUI.h"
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
    camera.backgroundColor = engine::Color::FromBytes(0x3f, 0x9b, 0xff);
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(40, 160, 0));
    sun.AddComponent<engine::Light>().intensity = 1.1f;
}

/// One golfer on the stage at `x` with its name plate on the canvas at `plateX`.
PlayerDisplay& BuildDisplay(engine::Scene& scene, Transform& top, const std::string& name, float x, float plateX,
                            float turn) {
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
    GameObject& plate = ui::Rect(top, name + "Plate", Place::At(Vec2(0.5f), Vec2(plateX, -250), Vec2(200, 100)));
    ui::Panel(plate, kNavyGlass, 24);
    display.playerInfoCanvas = &plate.transform();
    display.nickNameText = &ui::Text(ui::Rect(plate.transform(), "NickName", Place::At(Vec2(0.5f, 1), Vec2(0, -28), Vec2(190, 44))),
                                     "", 24, kWhite);
    display.trophyCountText = &ui::Text(ui::Rect(plate.transform(), "Trophies", Place::At(Vec2(0.5f, 0), Vec2(14, 26), Vec2(150, 40))),
                                        "", 26, kSun);
    ui::Text(ui::Rect(plate.transform(), "TrophyIcon", Place::At(Vec2(0.5f, 0), Vec2(-56, 26), Vec2(40, 40))), "★", 26, kSun);
    return display;
}
}  // namespace

void BuildMatchmakingScreen(engine::Scene& scene) {
    LobbycraftManager::AddTo(scene);
    const OnlineContent& content = OnlineContent::Default();
    BuildStage(scene);
    Transform& top = ui::Canvas(scene, "Matchmaking").transform();
    ui::Text(ui::Rect(top, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -90), Vec2(500, 70), Vec2(0.5f, 1))), "MATCHMAKING", 50,
             kWhite);
    ui::Text(ui::Rect(top, "Vs", Place::At(Vec2(0.5f), Vec2(0, -250), Vec2(80, 80))), "VS", 48, kSun);

    GameObject& managerObject = scene.CreateObject("MatchmakingManager");
    MatchmakingManager& manager = managerObject.AddComponent<MatchmakingManager>();
    manager.maxWaitTime = content.matchmakingMaxWaitTime;
    manager.maxPlayers = static_cast<uint8_t>(content.maxPlayers);
    manager.matchFoundDelay = content.matchFoundDelay;
    manager.playerDisplays.push_back(&BuildDisplay(scene, top, "LocalDisplay", -0.95f, -140, 25));
    manager.playerDisplays.push_back(&BuildDisplay(scene, top, "OpponentDisplay", 0.95f, 140, -25));

    engine::TextLabel& status =
        ui::Text(ui::Rect(top, "Status", Place::At(Vec2(0.5f, 1), Vec2(0, -190), Vec2(480, 60), Vec2(0.5f, 1))), "", 34, kSun);
    engine::Button& exit =
        ui::ChunkyButton(top, "CancelButton", Vec2(0.5f, 0), Vec2(0, 140), Vec2(280, 96), "CANCEL", ui::kRedButton);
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
    ui::ChunkyButton(notice.face, "MenuButton", Vec2(0.5f, 0), Vec2(0, 70), Vec2(260, 90), "MENU", ui::kBlueButton)
        .onClick.Subscribe([&screen] { screen.MainMenu(); });
}

}  // namespace swingshot
