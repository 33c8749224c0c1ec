/*
 * Assembles the set and the players' places for a lobby screen. BuildLobbyStage makes the camera
 * and light once; BuildLobbySeat is called per player and joins a golfer's stand in the scene to a
 * name plate on the canvas through one PlayerDisplay. The returned seat holds references to scene
 * objects, so it must not be used after they are destroyed.
 */
#include "online/LobbyStage.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "online/PlayerDisplay.h"

namespace swingshot {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using ui::Place;
using namespace ui::Palette;

void BuildLobbyStage(engine::Scene& scene, engine::Color sky) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    // The camera stands 0.3 higher than the point it looks at, 8.5 units away, so it looks down by
    // about 2 degrees.
    cam.transform().SetPosition(Vec3(0, 1.2f, 8.5f));
    cam.transform().LookAt(Vec3(0, 0.9f, 0));
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 40;
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = sky;
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(40, 160, 0));
    sun.AddComponent<engine::Light>().intensity = 1.1f;
}

LobbySeat BuildLobbySeat(engine::Scene& scene, engine::Transform& top, const std::string& name, const SeatPlace& place) {
    GameObject& root = scene.CreateObject(name);
    // The display is added before its stand, plate and labels exist. Nothing that runs inside
    // AddComponent can rely on those pointers, which are filled in below.
    PlayerDisplay& display = root.AddComponent<PlayerDisplay>();
    GameObject& stand = scene.CreateObject(name + "Stand");
    stand.transform().SetParent(&root.transform(), false);
    stand.transform().SetPosition(Vec3(place.x, -0.2f, 0));
    stand.transform().SetEulerAngles(Vec3(0, place.turn, 0));
    display.figureStand = &stand.transform();

    GameObject& plate =
        ui::Rect(top, name + "Plate", Place::At(Vec2(0.5f), Vec2(place.plateX, -250), Vec2(place.plateWidth, 100)));
    ui::Panel(plate, kNavyGlass, 24);
    display.playerInfoCanvas = &plate.transform();
    // The nickname box follows the plate's width: a plate of 200 gives a box of 190.
    engine::TextLabel& nick =
        ui::Text(ui::Rect(plate.transform(), "NickName", Place::At(Vec2(0.5f, 1), Vec2(0, -28), Vec2(place.plateWidth - 10, 44))),
                 "", 24, kWhite);
    display.nickNameText = &nick;
    display.trophyCountText = &ui::Text(
        ui::Rect(plate.transform(), "Trophies", Place::At(Vec2(0.5f, 0), Vec2(14, 26), Vec2(150, 40))), "", 26, kSun);
    ui::Text(ui::Rect(plate.transform(), "TrophyIcon", Place::At(Vec2(0.5f, 0), Vec2(-56, 26), Vec2(40, 40))), "★", 26,
             kSun);
    return {display, nick};
}

}  // namespace swingshot
