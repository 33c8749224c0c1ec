/*
 * Builds the chest scene entirely in code: camera, light, stage, chest model, item templates and
 * buttons. BuildChestScreen reads the content and animation files, creates the objects, then joins
 * them by plain pointers: the chest gets its dropper, the two target points and its UI, while the
 * open button calls back into the chest. The coin and card templates are only recipes here; their
 * objects appear when ChestDropper instantiates them. Helpers place their parts in the parent's
 * local space, so moving or scaling a parent carries its parts along.
 */
#include "progression/ChestScreen.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "course/EffectTemplates.h"
#include "course/EffectsManager.h"
#include "course/WorldLabel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "kit/Assets.h"
#include "kit/ui/Layout.h"
#include "kit/ui/Widgets.h"
#include "progression/Chest.h"
#include "progression/ChestCard.h"
#include "progression/ChestCoin.h"
#include "progression/ChestContent.h"
#include "progression/ChestDropper.h"
#include "progression/ChestUI.h"

namespace swingshot {

namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using ui::Place;
using namespace ui::Palette;

const Color kWood = Color::FromBytes(0x9a, 0x5b, 0x2e);
const Color kWoodDark = Color::FromBytes(0x6e, 0x3b, 0x1c);
const Color kGold = Color::FromBytes(0xff, 0xc9, 0x3c);
const Color kDeepNavy = Color::FromBytes(0x12, 0x22, 0x4a);

// Position and angles are local to the parent. A new material is made for each part, so changing
// the colour of one leaves the others alone.
GameObject& Part(GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh, Color color,
                 const Vec3& position, const Vec3& euler = Vec3(0)) {
    GameObject& o = parent.scene().CreateObject(name, parent.transform());
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalEulerAngles(euler);
    o.AddComponent<engine::MeshRenderer>(std::move(mesh), std::make_shared<engine::Material>(engine::ShaderKind::Lit, color));
    return o;
}

/// A label in the world, turned to the camera.
engine::TextLabel& WorldText(GameObject& parent, const std::string& name, const Vec3& position, float size, Color color) {
    GameObject& o = parent.scene().CreateObject(name, parent.transform());
    o.transform().SetLocalPosition(position);
    auto& label = o.AddComponent<engine::TextLabel>();
    label.color = color;
    label.outlineColor = kNavy;
    // The label holds the text and colours, the mesh beside it the size and draw order. Drawing on
    // top keeps the text readable where it sits close to a card's parts.
    auto& mesh = o.AddComponent<engine::TextMesh>();
    mesh.characterSize = size;
    mesh.alwaysOnTop = true;
    mesh.sortingOrder = 10;
    o.AddComponent<WorldLabel>().mesh = &mesh;
    return label;
}

// Inside this function the component type needs its engine namespace, because the plain name
// Camera means the function itself.
void Camera(engine::Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    // Far enough back for the grid of nine items both where it fills and where it ends up.
    // Looking down +z, so that +x (the grid's order) runs to the right.
    cam.transform().SetPosition(Vec3(0, 3, -21));
    // The target has the camera's own height, so the view is level and straight along z.
    cam.transform().LookAt(Vec3(0, 3, 0));
    engine::Camera& camera = cam.AddComponent<engine::Camera>();
    camera.fieldOfView = 52;
    camera.clearFlags = engine::CameraClear::SolidColor;
    camera.backgroundColor = Color::FromBytes(0x2c, 0x5f, 0xc8);
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles(Vec3(35, 20, 0));
    sun.AddComponent<engine::Light>().intensity = 1.15f;
}

void Stage(engine::Scene& scene) {
    GameObject& stage = scene.CreateObject("Stage");
    // Set back, so that the items landing in front of it never cut into it.
    stage.transform().SetPosition(Vec3(0, -0.35f, 1.5f));
    // With a radius of 2.8 around z 1.5, the front edge reaches z -1.3, just behind the item
    // grid's plane at z -1.5.
    stage.AddComponent<engine::MeshRenderer>(engine::Meshes::Cylinder(2.8f, 0.5f, 40),
                                             std::make_shared<engine::Material>(engine::ShaderKind::Lit, kDeepNavy));
}

/// The chest: a wooden box with gold bands and a lock, and a lid hinged at the back. The
/// animation moves "ChestBody" and turns "Lid".
GameObject& ChestModel(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("Chest");
    // Sizes below are before this scale: the box, 2.6 wide, measures 3.9 in the scene.
    root.transform().SetLocalScale(Vec3(1.5f));
    // Built with its front to +z; it faces the camera.
    root.transform().SetEulerAngles(Vec3(0, 180, 0));
    // The animated body is a child, so the root stays free to hold the model's scale and half
    // turn.
    GameObject& body = scene.CreateObject("ChestBody", root.transform());
    Part(body, "Box", engine::Meshes::Box(Vec3(2.6f, 1.5f, 1.7f)), kWood, Vec3(0, 0.75f, 0));
    Part(body, "Rim", engine::Meshes::Box(Vec3(2.7f, 0.18f, 1.8f)), kWoodDark, Vec3(0, 1.45f, 0));
    for (float x : {-0.85f, 0.85f}) {
        // Slightly larger than the box, 1.74 deep against 1.7, so the gold stands 0.02 proud at
        // front and back instead of sharing a surface with the wood.
        Part(body, "Band", engine::Meshes::Box(Vec3(0.22f, 1.52f, 1.74f)), kGold, Vec3(x, 0.76f, 0));
    }
    GameObject& lid = scene.CreateObject("Lid", body.transform());
    // The lid's origin is the hinge, on the top back edge of the box. Its parts sit 0.85 forward,
    // half the box's depth of 1.7, so turning this object swings them about that edge rather than
    // about their middle.
    lid.transform().SetLocalPosition(Vec3(0, 1.5f, -0.85f));
    Part(lid, "LidBox", engine::Meshes::Box(Vec3(2.6f, 0.55f, 1.7f)), kWood, Vec3(0, 0.28f, 0.85f));
    // A cylinder stands upright by default; the quarter turn about z lays it along the chest's
    // width to round off the lid.
    Part(lid, "LidTop", engine::Meshes::Cylinder(0.85f, 2.6f, 24), kWood, Vec3(0, 0.55f, 0.85f), Vec3(0, 0, 90));
    for (float x : {-0.85f, 0.85f}) {
        Part(lid, "LidBand", engine::Meshes::Cylinder(0.87f, 0.22f, 24), kGold, Vec3(x, 0.55f, 0.85f), Vec3(0, 0, 90));
    }
    // The lid's front face is at z 1.7, so the lock, 0.12 thick around 1.72, sticks out by 0.08.
    Part(lid, "Lock", engine::Meshes::Box(Vec3(0.5f, 0.6f, 0.12f)), kGold, Vec3(0, 0.05f, 1.72f));
    return root;
}

// The start width is left unset because ChestItem keeps it in step with the item's scale. The end
// colour is the same hue at alpha 0, so the tail fades out without changing colour.
engine::TrailRenderer& Trail(GameObject& o, Color color) {
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    trail.time = 0.35f;
    trail.startColor = color;
    trail.endColor = color.WithAlpha(0);
    return trail;
}

// The builder captures nothing, so the template can be kept and used after this function has
// returned. Each run makes a separate item with its own trail, parts and label, already wired to
// its component.
engine::ObjectTemplate CoinTemplate() {
    return engine::ObjectTemplate("ChestCoin", [](engine::Scene& scene) -> GameObject& {
        GameObject& o = scene.CreateObject("ChestCoin");
        o.transform().SetEulerAngles(Vec3(0, 180, 0));  // its face to the camera
        auto& coin = o.AddComponent<ChestCoin>();
        coin.trailRenderer = &Trail(o, kGold);
        GameObject& face = scene.CreateObject("Face", o.transform());
        Part(face, "Back", engine::Meshes::Box(Vec3(2.4f, 2.8f, 0.12f)), kNavy, Vec3(0));
        // The three coins overlap in a small zigzag: x -0.35, 0, 0.35, y 0.25, 0.47, 0.25 and z
        // 0.12, 0.22, 0.32. The growing z puts each in front of the last, and the quarter turn
        // about x points their flat sides at the viewer.
        for (int i = 0; i < 3; ++i) {
            Part(face, "Coin", engine::Meshes::Cylinder(0.62f, 0.16f, 28), kGold,
                 Vec3(-0.35f + 0.35f * i, 0.25f + 0.22f * static_cast<float>(i % 2), 0.12f + 0.1f * i), Vec3(90, 0, 0));
        }
        coin.countText = &WorldText(o, "Count", Vec3(0, -0.9f, 0.2f), 0.75f, kWhite);
        return o;
    });
}

engine::ObjectTemplate CardTemplate() {
    return engine::ObjectTemplate("ChestCard", [](engine::Scene& scene) -> GameObject& {
        GameObject& o = scene.CreateObject("ChestCard");
        o.transform().SetEulerAngles(Vec3(0, 180, 0));  // its face to the camera
        auto& card = o.AddComponent<ChestCard>();
        card.trailRenderer = &Trail(o, kSky);
        Part(o, "Back", engine::Meshes::Box(Vec3(2.4f, 2.8f, 0.12f)), kNavy, Vec3(0));
        // The plane lies flat by default; the turn about x stands it up, and z 0.08 lifts it just
        // clear of the back, whose surface is at 0.06.
        GameObject& picture = Part(o, "Picture", engine::Meshes::Plane(Vec2(1.6f, 1.6f)), kWhite, Vec3(0, 0.35f, 0.08f),
                                   Vec3(90, 0, 0));
        card.backgroundImage = picture.GetComponent<engine::MeshRenderer>();
        card.levelText = &WorldText(o, "Level", Vec3(-0.7f, 1.05f, 0.2f), 0.5f, kSun);
        card.countText = &WorldText(o, "Count", Vec3(0.7f, 1.05f, 0.2f), 0.6f, kWhite);
        Part(o, "Track", engine::Meshes::Box(Vec3(2.0f, 0.3f, 0.05f)), kDeepNavy, Vec3(0, -0.85f, 0.08f));
        // The pivot sits at the x -1.0 end of the track, and the bar is shifted by half its length
        // of 2.0. Scaling the pivot in x therefore keeps that end fixed: at 0.3 the bar runs from
        // -1.0 to -0.4. Scaling the bar itself would shrink it towards its middle.
        GameObject& fillPivot = o.scene().CreateObject("SliderFill", o.transform());
        fillPivot.transform().SetLocalPosition(Vec3(-1.0f, -0.85f, 0.1f));
        Part(fillPivot, "Fill", engine::Meshes::Box(Vec3(2.0f, 0.3f, 0.05f)), kGrass, Vec3(1.0f, 0, 0));
        card.slider = &fillPivot.transform();
        card.cardCountText = &WorldText(o, "Copies", Vec3(0, -0.85f, 0.2f), 0.45f, kWhite);
        GameObject& isNew = Part(o, "New", engine::Meshes::Box(Vec3(1.1f, 0.45f, 0.05f)), kCoral, Vec3(0.75f, -0.35f, 0.16f),
                                 Vec3(0, 0, 12));
        // The text is a child of the tag, so switching newIndicator covers both.
        WorldText(isNew, "NewText", Vec3(0, 0, 0.05f), 0.32f, kWhite).SetText("NEW!");
        card.newIndicator = &isNew;
        return o;
    });
}

// Open and collect occupy the same place at the bottom of the screen, so only one of them should
// be active at a time. ChestUI hides both at its start and offers the calls to show each.
ChestUI& Buttons(engine::Scene& scene, Chest& chest) {
    Transform& top = ui::Canvas(scene, "ChestUI").transform();
    ChestUI& chestUI = top.gameObject().AddComponent<ChestUI>();
    ui::Text(ui::Rect(top, "Title", Place::At(Vec2(0.5f, 1), Vec2(0, -40), Vec2(460, 70), Vec2(0.5f, 1))), "CHEST", 52, kSun);
    engine::Button& open =
        ui::ChunkyButton(top, "OpenButton", Vec2(0.5f, 0), Vec2(0, 100), Vec2(280, 96), "OPEN", ui::kGreenButton);
    // The handlers keep references, so chest and chestUI must live as long as the buttons; all of
    // them belong to this scene.
    open.onClick.Subscribe([&chest] { chest.Open(); });
    GameObject& badge = ui::Rect(top, "OpenCount", Place::At(Vec2(0.5f, 0), Vec2(150, 150), Vec2(64, 64)));
    ui::Panel(badge, kCoral, 32);
    engine::TextLabel& count = ui::Text(badge, "", 34, kWhite);
    engine::Button& collect =
        ui::ChunkyButton(top, "CollectButton", Vec2(0.5f, 0), Vec2(0, 100), Vec2(280, 96), "COLLECT", ui::kGoldButton);
    collect.onClick.Subscribe([&chestUI] { chestUI.Collect(); });
    // These three must be set before ChestUI starts, since its Start throws when one is missing.
    chestUI.openButton = &open;
    chestUI.collectButton = &collect;
    chestUI.openButtonCount = &count;
    return chestUI;
}

/// The effects the chest draws with, unless an earlier scene left them (the profile and the deck
/// it credits are the game's services, which the app makes).
void EnsureEffects(engine::Scene& scene) {
    if (!EffectsManager::Instance) InstallEffectTemplates(scene.CreateObject("Effects").AddComponent<EffectsManager>());
}
}  // namespace

void BuildChestScreen(engine::Scene& scene) {
    EnsureEffects(scene);
    // Both files are read before the camera, stage and chest are made, so a bad file throws before
    // any of those exist.
    const ChestContent content = ChestContent::LoadFile(AssetsDir() / "chest.json");
    auto controller = engine::AnimatorController::LoadFile(AssetsDir() / "animations" / "chest.controller.json");
    Camera(scene);
    Stage(scene);

    GameObject& chestObject = ChestModel(scene);
    // The chest's idle wobble is decoration: it holds while the screen rests.
    chestObject.AddComponent<engine::Animator>(controller).ambient = true;
    Chest& chest = chestObject.AddComponent<Chest>();
    GameObject& dropperObject = scene.CreateObject("ChestDropper");
    ChestDropper& dropper = dropperObject.AddComponent<ChestDropper>();
    dropper.chestCoinTemplate = CoinTemplate();
    dropper.chestCardTemplate = CardTemplate();
    // The content is split over two components, so both must exist by now.
    content.ApplyTo(chest, dropper);
    chest.chestDropper = &dropper;
    GameObject& first = scene.CreateObject("ItemReveal");
    // This point is 12 units in front of the camera and the grid 19.5, so an item at the same
    // scale looks about 1.6 times as large here as in the grid.
    first.transform().SetPosition(Vec3(0, 5, -9));
    GameObject& grid = scene.CreateObject("ItemGrid");
    // An item that lands at this height ends at y 0.2 after ChestItem's drop of 7 units, level
    // with the chest's base.
    grid.transform().SetPosition(Vec3(0, 7.2f, -1.5f));
    chest.cardMoveToFirstTranform = &first;
    chest.cardMoveToEndTranform = &grid;
    // Built last, because the open button's handler needs the finished chest.
    chest.chestUI = &Buttons(scene, chest);
}

}  // namespace swingshot
