/*
 * Builds the skins scene in code, with ring and camera settings from skins_screen.json: the stage,
 * two rings with their platforms, and the buttons and tabs. The Skins controller is created before
 * the UI, because the button and tab handlers hold a reference to it, and the finished parts are
 * then handed to it as pointers. From there on the handlers only forward to Skins, and nothing
 * here runs per frame.
 */
#include "shop/SkinsScreen.h"

#include <memory>

#include "engine/core/JsonFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/Assets.h"
#include "kit/ButtonUI.h"
#include "kit/ui/Layout.h"
#include "kit/ui/TabBar.h"
#include "kit/ui/Widgets.h"
#include "shop/ScrollRing.h"
#include "shop/Skins.h"
#include "shop/SkinsTouches.h"
#include "shop/SkinsUI.h"

namespace swingshot {

namespace {
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using ui::Place;
using namespace ui::Palette;

// The rings wait this far below the floor while hidden; ScrollRing::Show raises them 5 m.
constexpr float kHiddenDepth = 5.0f;

// These defaults do not reach the scene: LoadLayout overwrites all five fields or throws.
struct ScreenLayout {
    float angleSpacing = 30;
    float radius = 1.8f;
    Vec3 cameraPosition{0, 1.25f, -6.2f};
    Vec3 cameraLookAt{0, 0.85f, -1.8f};
    float fieldOfView = 40;
};

Vec3 ReadVec3(const nlohmann::json& v, std::string_view where, std::string_view field) {
    // Checked before indexing, so a list of two or four numbers is reported with its field. Each
    // component is read with the bounds -100 and 100.
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string(where) + ": " + std::string(field) + ": must be [x, y, z]");
    return Vec3(static_cast<float>(engine::JsonNumber(v[0], -100, 100, where, field)),
                static_cast<float>(engine::JsonNumber(v[1], -100, 100, where, field)),
                static_cast<float>(engine::JsonNumber(v[2], -100, 100, where, field)));
}

// The contains test must come first, because operator[] on a const json may not be used with an
// absent key. The result is a reference into section and lives only as long as the parsed
// document.
const nlohmann::json& Field(const nlohmann::json& section, const std::string& where, const char* name, const char* field) {
    if (!section.contains(field)) throw std::runtime_error(where + ": " + name + "." + field + ": missing");
    return section[field];
}

ScreenLayout LoadLayout() {
    const auto file = AssetsDir() / "skins_screen.json";
    const nlohmann::json j = engine::ReadJsonFile(file, "skins screen");
    const std::string where = file.string();
    ScreenLayout l;
    // Both objects are confirmed before any field is read, since the lookups of "ring" and
    // "camera" below need them to exist.
    for (const char* section : {"ring", "camera"}) {
        if (!j.contains(section) || !j[section].is_object()) throw std::runtime_error(where + ": no \"" + section + "\" object");
    }
    l.angleSpacing = static_cast<float>(engine::JsonNumber(Field(j["ring"], where, "ring", "angleSpacing"), 1, 180, where, "ring.angleSpacing"));
    l.radius = static_cast<float>(engine::JsonNumber(Field(j["ring"], where, "ring", "radius"), 0.1, 20, where, "ring.radius"));
    l.cameraPosition = ReadVec3(Field(j["camera"], where, "camera", "position"), where, "camera.position");
    l.cameraLookAt = ReadVec3(Field(j["camera"], where, "camera", "lookAt"), where, "camera.lookAt");
    l.fieldOfView = static_cast<float>(engine::JsonNumber(Field(j["camera"], where, "camera", "fieldOfView"), 10, 120, where, "camera.fieldOfView"));
    return l;
}

/// The camera stands on the −z side, where the ring's front is, looking along +z.
void BuildStage(engine::Scene& scene, const ScreenLayout& layout) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition(layout.cameraPosition);
    cam.transform().LookAt(layout.cameraLookAt);
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = layout.fieldOfView;
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = engine::Color::FromBytes(0x3f, 0x9b, 0xff);
    // The floor hides the ring that waits below it.
    GameObject& floor = scene.CreateObject("Floor");
    // Lies just under a raised ring: with the ring's origin at 0, the platform's is at -0.12 and
    // the band's at -0.015. Hidden, they sit at -5.12 and -5.015, below the floor.
    floor.transform().SetPosition(Vec3(0, -0.24f, 0));
    floor.AddComponent<engine::MeshRenderer>(engine::Meshes::Plane(engine::Vec2(60, 60)),
                                             std::make_shared<engine::Material>(engine::ShaderKind::Lit,
                                                                                engine::Color::FromBytes(0x9f, 0xd3, 0xff)));
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(40, 20, 0));
    sun.AddComponent<engine::Light>().intensity = 1.1f;
}

/// A ring with its platform (a disc) and its band; both tint with the ring's angle.
ScrollRing& BuildRing(engine::Scene& scene, const char* name, const ScreenLayout& layout) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition(Vec3(0, -kHiddenDepth, 0));
    ScrollRing& ring = o.AddComponent<ScrollRing>();
    ring.angleSpacing = layout.angleSpacing;
    ring.radius = layout.radius;
    ring.itemHeight = 0;
    // Each ring makes its own two materials and shares them with its platform and band meshes, so
    // a tint set by the ring shows on those meshes and leaves the other ring's colours alone.
    ring.ringMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Lit, kWhite);
    ring.ring2Material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, kSky);
    GameObject& platform = scene.CreateObject("Platform", o.transform());
    platform.transform().SetLocalPosition(Vec3(0, -0.12f, 0));
    // Both meshes follow the ring's radius: at 1.8 the platform reaches 2.25 and the band runs
    // from 1.5 to 2.1, 0.3 to either side of the circle.
    platform.AddComponent<engine::MeshRenderer>(engine::Meshes::Cylinder(layout.radius + 0.45f, 0.2f, 64), ring.ring2Material);
    GameObject& band = scene.CreateObject("Band", o.transform());
    band.transform().SetLocalPosition(Vec3(0, -0.015f, 0));
    band.AddComponent<engine::MeshRenderer>(engine::Meshes::Ring(layout.radius - 0.3f, layout.radius + 0.3f, 64), ring.ringMaterial);
    return ring;
}

void BuildTopBar(Transform& top, Skins& skins) {
    ui::ChunkyButton(top, "BackButton", Vec2(0, 1), Vec2(70, -56), Vec2(112, 64), "BACK", ui::kRedButton)
        .onClick.Subscribe([&skins] { skins.Back(); });
    // The coins and gems counters of the shop go here.
    ui::Rect(top, "WalletSlot", Place::At(Vec2(1, 1), Vec2(-14, -20), Vec2(300, 64), Vec2(1, 1)));
    ui::TabBar& tabs = ui::TabBar::Build(top, "Tabs", Place::At(Vec2(0.5f, 1), Vec2(0, -120), Vec2(420, 70), Vec2(0.5f, 1)),
                                         {"SKINS", "EMOTES"});
    // The number passed is the place in the label list above, 0 for SKINS and 1 for EMOTES, so
    // reordering the labels means changing this test too. skins is captured by reference and must
    // outlive the tab bar's calls.
    tabs.onSelected.Subscribe([&skins](int tab) {
        if (tab == 0) skins.ShowSkins();
        else skins.ShowEmotes();
    });
}

ui::TabBar& BuildEmoteTabs(Transform& top, Skins& skins) {
    ui::TabBar& kinds = ui::TabBar::Build(top, "EmoteTabs", Place::At(Vec2(0.5f, 1), Vec2(0, -200), Vec2(480, 58), Vec2(0.5f, 1)),
                                          {"CELEBRATE", "DEFEAT", "IDLE"});
    // Passing false leaves the ring alone when the kind chosen is already on show. The bar is
    // returned so that SkinsUI can be given it as its emotesNavBar.
    kinds.onSelected.Subscribe([&skins](int kind) {
        if (kind == 0) skins.ShowEmotesCelebrate(false);
        else if (kind == 1) skins.ShowEmotesDefeat(false);
        else skins.ShowEmotesIdle(false);
    });
    return kinds;
}

ButtonUI& BuildSelectButton(Transform& top, Skins& skins) {
    engine::Button& button =
        ui::ChunkyButton(top, "SelectButton", Vec2(0.5f, 0), Vec2(0, 120), Vec2(300, 100), "Select", ui::kGreenButton);
    button.onClick.Subscribe([&skins] { skins.Select(); });
    // SkinsUI takes the ButtonUI rather than the Button; it is expected on the object that
    // ChunkyButton made.
    return *button.gameObject().GetComponent<ButtonUI>();
}

engine::TextLabel& BuildChoiceName(Transform& top) {
    GameObject& plate = ui::Rect(top, "ChoiceName", Place::At(Vec2(0.5f, 0), Vec2(0, 232), Vec2(340, 56)));
    ui::Panel(plate, kNavyGlass, 28);
    // Starts empty; the first Skins::UpdateButton finds a different caption and fills it in.
    return ui::Text(plate, "", 30, kWhite);
}
}  // namespace

void BuildSkinsScreen(engine::Scene& scene) {
    // Loaded before anything is created, so a bad file throws with the scene untouched.
    const ScreenLayout layout = LoadLayout();
    BuildStage(scene, layout);
    GameObject& controller = scene.CreateObject("Skins");
    Skins& skins = controller.AddComponent<Skins>();
    skins.skinsScrollRing = &BuildRing(scene, "SkinsScrollRing", layout);
    skins.emotesScrollRing = &BuildRing(scene, "EmotesScrollRing", layout);
    controller.AddComponent<SkinsTouches>().skins = &skins;

    Transform& top = ui::Canvas(scene, "SkinsUI").transform();
    BuildTopBar(top, skins);
    SkinsUI& skinsUI = top.gameObject().AddComponent<SkinsUI>();
    skinsUI.emotesNavBar = &BuildEmoteTabs(top, skins);
    skinsUI.selectButtonUI = &BuildSelectButton(top, skins);
    skinsUI.selectColor = kGrass;
    skinsUI.selectedColor = kSky;
    skinsUI.lockedColor = engine::Color::FromBytes(0x8a, 0x8f, 0x99);
    // Skins::Start throws while skinsUI or either ring is null, so all three must be set before it
    // runs. choiceName may stay null, and the screen then shows no name.
    skins.skinsUI = &skinsUI;
    skins.choiceName = &BuildChoiceName(top);
}

}  // namespace swingshot
