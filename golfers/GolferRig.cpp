/*
 * Builds the golfer figure from two constant tables, one of bones and one of ragdoll bodies.
 * BuildGolferFigure creates the bone objects parent first, dresses the root and the club, adds the
 * animator, then gives each ragdoll bone its body and registers it with the blender. The animator
 * controller and the club model are made once and shared, while materials belong to each figure.
 * The skin templates wrap the same builder, so a figure made through them is wired in the same
 * way.
 */
#include "golfers/GolferRig.h"

#include "golfers/DisableMovementBeforeAnimation.h"
#include "golfers/EnableMovementAfterAnimation.h"

#include <filesystem>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/anim/RagdollBlender.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "golfers/BoneBody.h"
#include "golfers/CharacterMesh.h"
#include "golfers/CharacterMeshView.h"
#include "golfers/PlayerBones.h"
#include "golfers/Skin.h"
#include "golfers/SkinLoader.h"
#include "kit/Assets.h"

namespace swingshot {

namespace {

using engine::Vec3;

// Offsets are in the parent's frame, and the bones above the feet are built unrotated, so heights
// simply add up: the left foot rests at 0.95 - 0.05 - 0.43 - 0.42 = 0.05 m above the root. A bone
// marked as ragdoll needs a row of the same name in kBodies, or the build throws.
struct BoneDef {
    std::string_view name;
    std::string_view parent;  // empty: the figure's root
    Vec3 offset;
    bool ragdoll;  // carries a ragdoll body
};

// Rest pose: T-less, arms hanging, facing +z. The authoring tool for the clips uses the same
// offsets; change both together.
constexpr BoneDef kBones[] = {
    {bones::kHips, "", {0, 0.95f, 0}, true},
    {bones::kSpine, bones::kHips, {0, 0.12f, 0}, false},
    {bones::kChest, bones::kSpine, {0, 0.2f, 0}, true},
    {bones::kNeck, bones::kChest, {0, 0.22f, 0}, false},
    {bones::kHead, bones::kNeck, {0, 0.1f, 0}, true},
    {bones::kLeftUpperArm, bones::kChest, {-0.2f, 0.17f, 0}, true},
    {bones::kLeftLowerArm, bones::kLeftUpperArm, {0, -0.28f, 0}, true},
    {bones::kLeftHand, bones::kLeftLowerArm, {0, -0.25f, 0}, false},
    {bones::kRightUpperArm, bones::kChest, {0.2f, 0.17f, 0}, true},
    {bones::kRightLowerArm, bones::kRightUpperArm, {0, -0.28f, 0}, true},
    {bones::kRightHand, bones::kRightLowerArm, {0, -0.25f, 0}, false},
    {bones::kClub, bones::kRightHand, {0, -0.04f, 0}, false},
    {bones::kClubHead, bones::kClub, {0, -0.9f, 0.04f}, false},
    {bones::kLeftUpperLeg, bones::kHips, {-0.1f, -0.05f, 0}, true},
    {bones::kLeftLowerLeg, bones::kLeftUpperLeg, {0, -0.43f, 0}, true},
    {bones::kLeftFoot, bones::kLeftLowerLeg, {0, -0.42f, 0}, false},
    {bones::kRightUpperLeg, bones::kHips, {0.1f, -0.05f, 0}, true},
    {bones::kRightLowerLeg, bones::kRightUpperLeg, {0, -0.43f, 0}, true},
    {bones::kRightFoot, bones::kRightLowerLeg, {0, -0.42f, 0}, false},
};

// The ragdoll body of one bone: its collider, mass and joint limits (degrees) against the
// nearest bone above that has a body.
struct BodyDef {
    std::string_view bone;
    PartShape shape;
    Vec3 size;    // box: edges; sphere: x = radius; capsule: x = radius, y = height
    Vec3 center;  // in the bone's frame
    float mass;
    // Zero in the hips row has no effect: no bone above the hips has a body, so they get no joint
    // to limit.
    float twist, swing1, swing2;
};

constexpr BodyDef kBodies[] = {
    {bones::kHips, PartShape::Box, {0.3f, 0.16f, 0.2f}, {0, -0.01f, 0}, 3.0f, 0, 0, 0},
    {bones::kChest, PartShape::Box, {0.34f, 0.3f, 0.2f}, {0, 0.06f, 0}, 3.0f, 20, 25, 25},
    {bones::kHead, PartShape::Sphere, {0.12f, 0, 0}, {0, 0.1f, 0}, 1.0f, 40, 30, 30},
    {bones::kLeftUpperArm, PartShape::Capsule, {0.05f, 0.3f, 0}, {0, -0.14f, 0}, 0.8f, 30, 80, 60},
    {bones::kLeftLowerArm, PartShape::Capsule, {0.045f, 0.32f, 0}, {0, -0.15f, 0}, 0.6f, 10, 80, 10},
    {bones::kRightUpperArm, PartShape::Capsule, {0.05f, 0.3f, 0}, {0, -0.14f, 0}, 0.8f, 30, 80, 60},
    {bones::kRightLowerArm, PartShape::Capsule, {0.045f, 0.32f, 0}, {0, -0.15f, 0}, 0.6f, 10, 80, 10},
    {bones::kLeftUpperLeg, PartShape::Capsule, {0.07f, 0.44f, 0}, {0, -0.21f, 0}, 1.5f, 15, 60, 30},
    {bones::kLeftLowerLeg, PartShape::Capsule, {0.055f, 0.46f, 0}, {0, -0.22f, 0}, 1.0f, 5, 80, 10},
    {bones::kRightUpperLeg, PartShape::Capsule, {0.07f, 0.44f, 0}, {0, -0.21f, 0}, 1.5f, 15, 60, 30},
    {bones::kRightLowerLeg, PartShape::Capsule, {0.055f, 0.46f, 0}, {0, -0.22f, 0}, 1.0f, 5, 80, 10},
};

// Gives a ragdoll bone its kinematic body, collider and joint.
BoneBody& AddBoneBody(engine::GameObject& bone, const BodyDef& def) {
    // Each case adds its own collider type, and this base pointer lets the BoneBody refer to
    // whichever was made.
    engine::Collider* collider = nullptr;
    switch (def.shape) {
        case PartShape::Box: {
            auto& c = bone.AddComponent<engine::BoxCollider>();
            c.SetSize(def.size);
            c.SetCenter(def.center);
            collider = &c;
            break;
        }
        case PartShape::Sphere: {
            auto& c = bone.AddComponent<engine::SphereCollider>();
            c.SetRadius(def.size.x);
            c.SetCenter(def.center);
            collider = &c;
            break;
        }
        // Capsule is the shape meant here, but any other value lands here too, so a Cylinder row
        // would also get a capsule collider.
        default: {
            auto& c = bone.AddComponent<engine::CapsuleCollider>();
            c.SetRadius(def.size.x);
            c.SetHeight(def.size.y);
            c.SetCenter(def.center);
            collider = &c;
            break;
        }
    }
    auto& body = bone.AddComponent<engine::Rigidbody>();
    body.SetMass(def.mass);
    // Starts kinematic, so the bone follows the animated pose instead of falling under gravity.
    body.SetKinematic(true);
    auto& boneBody = bone.AddComponent<BoneBody>();
    boneBody.rigidbody = &body;
    boneBody.collider = collider;
    // Starts at the parent because the bone now has a Rigidbody of its own. Bones without a body
    // are passed over: from the chest the walk skips the spine and joins to the hips. The bodies
    // above must therefore exist already, or the joint would attach too high or be left out.
    for (engine::Transform* t = bone.transform().parent(); t; t = t->parent()) {
        if (auto* above = t->gameObject().GetComponent<engine::Rigidbody>()) {
            auto& joint = bone.AddComponent<engine::CharacterJoint>();
            joint.axis = Vec3(0, 1, 0);
            joint.twistLimit = def.twist;
            joint.swing1Limit = def.swing1;
            joint.swing2Limit = def.swing2;
            joint.SetConnectedBody(above);
            boneBody.joint = &joint;
            // Stops at the nearest body, so a bone has at most one joint.
            break;
        }
    }
    return boneBody;
}

// Null means that the table has no row for the bone; BuildGolferFigure turns that into an error.
const BodyDef* FindBody(std::string_view bone) {
    for (const BodyDef& d : kBodies) {
        if (d.bone == bone) return &d;
    }
    return nullptr;
}

// Built on the first call and then shared by every club. Along the club's y axis the grip spans
// 0.03 to -0.13 and the shaft -0.11 to -0.89, so they overlap by 0.02, and the shaft ends inside
// the head, which is centred at -0.9.
std::shared_ptr<const CharacterModel> ClubModel() {
    static const auto model = [] {
        auto m = std::make_shared<CharacterModel>();
        m->name = "Club";
        m->materialCount = 3;
        m->parts = {
            CharacterPart{std::string(bones::kClub),
                          PartShape::Cylinder,
                          {0.03f, 0.16f, 0.03f},
                          {0, -0.05f, 0},
                          Vec3(0),
                          0},
            CharacterPart{std::string(bones::kClub),
                          PartShape::Cylinder,
                          {0.015f, 0.78f, 0.015f},
                          {0, -0.5f, 0},
                          Vec3(0),
                          1},
            CharacterPart{
                std::string(bones::kClubHead), PartShape::Box, {0.05f, 0.05f, 0.11f}, {0, 0, 0}, Vec3(0), 2},
        };
        return std::shared_ptr<const CharacterModel>(m);
    }();
    return model;
}

// The order must match the slot numbers in ClubModel: grip 0, shaft 1, head 2. A fresh vector is
// returned on each call, so one club can be recoloured without touching the others.
std::vector<SkinMaterial> ClubMaterials() {
    SkinMaterial grip, shaft, head;
    grip.color = engine::Color::FromBytes(0x22, 0x22, 0x22);
    shaft.color = engine::Color::FromBytes(0xb8, 0xbc, 0xc2);
    shaft.floats["_Glossiness"] = 0.8f;
    head.color = engine::Color::FromBytes(0xd9, 0xdc, 0xe0);
    head.floats["_Glossiness"] = 0.9f;
    return {grip, shaft, head};
}

}  // namespace

std::shared_ptr<engine::AnimatorController> GolferAnimatorController() {
    static std::shared_ptr<engine::AnimatorController> controller;
    // Assigned only once loading succeeds, so if LoadFile throws, the next call tries again. The
    // guard also keeps the behaviours below from being added a second time.
    if (!controller) {
        controller = engine::AnimatorController::LoadFile(AssetsDir() /
                                                          "animations" / "golfer.controller.json");
        // Standing up blocks movement while it plays and hands back to idle when it ends; without the
        // hand-back "State" would stay at the stand-up value and the clip would start over.
        controller->AddBehaviour<swingshot::DisableMovementBeforeAnimation>(kBaseLayer, "StandUp");
        controller->AddBehaviour<swingshot::EnableMovementAfterAnimation>(kBaseLayer, "StandUp");
    }
    return controller;
}

float GolferDriveContactTime() {
    const auto& layer = GolferAnimatorController()->layers.at(kBaseLayer);
    const int s = layer.FindState("GolfDrive");
    // A negative index means that the state was not found; it is tested first because it must not
    // be used as an index.
    if (s < 0 || !layer.states[s].clip) throw std::runtime_error("golfer controller: no \"GolfDrive\" clip");
    // The first "Hit" event wins. Having none is an error rather than a default time, since a
    // guessed contact would put the strike out of step with the clip.
    for (const auto& e : layer.states[s].clip->events) {
        if (e.name == "Hit") return e.time;
    }
    throw std::runtime_error("golfer controller: the \"GolfDrive\" clip has no \"Hit\" event");
}

engine::GameObject& BuildGolferFigure(engine::Scene& scene, const SkinLook& look) {
    // CharacterMesh would accept a null model and draw nothing. Refusing it here, before any
    // object is created, leaves no half-built figure in the scene.
    if (!look.mesh) throw std::invalid_argument("BuildGolferFigure: skin '" + look.name + "' has no model");
    // Components wake once the whole figure is wired (the animator binds its bones then).
    engine::Engine::ActivationBatch batch(engine::Engine::Current());
    engine::GameObject& root = scene.CreateObject("Golfer");
    root.layer = engine::Layers::kGolfer;

    // Lists the bones in table order with their ragdoll flag; both the name lookup and the ragdoll
    // loop below read it.
    std::vector<std::pair<engine::Transform*, bool>> created;
    auto find = [&](std::string_view name) -> engine::Transform& {
        for (auto& [t, ragdoll] : created) {
            if (t->gameObject().name == name) return *t;
        }
        throw std::logic_error("golfer rig: bone '" + std::string(name) + "' used before it is made");
    };
    // Each parent must come before its children in the table, because find only knows the bones
    // made so far and throws for a later one.
    for (const BoneDef& b : kBones) {
        engine::Transform& parent = b.parent.empty() ? root.transform() : find(b.parent);
        engine::GameObject& bone = scene.CreateObject(std::string(b.name), parent);
        bone.transform().SetLocalPosition(b.offset);
        if (b.ragdoll) bone.layer = engine::Layers::kPlayerBones;
        created.emplace_back(&bone.transform(), b.ragdoll);
    }
    // Set after the loop because the table holds only offsets. The club head hangs from the club
    // and tilts with it.
    find(bones::kClub).SetLocalEulerAngles({-10, 0, 0});

    engine::GameObject& trigger = scene.CreateObject(std::string(kParticleTriggerName), root.transform());
    trigger.transform().SetLocalPosition({0, 1.0f, 0});

    auto& mesh = root.AddComponent<CharacterMesh>();
    mesh.SetMeshAndMaterials(look.mesh, look.materials);
    root.AddComponent<CharacterMeshView>();
    engine::GameObject& club = find(bones::kClub).gameObject();
    // The club has a mesh component of its own, separate from the body's, so replacing the model
    // on the root leaves the club as it is.
    club.AddComponent<CharacterMesh>().SetMeshAndMaterials(ClubModel(), ClubMaterials());
    club.AddComponent<CharacterMeshView>();

    // A golfer's pose is seen and felt only by its bone bodies, whose layer the balls and the
    // shot preview ignore; the swing's hit comes from a clip event, which fires headless too.
    // Idling where nothing is in play (a menu) is ambient; in a match the screen never rests.
    auto& animator = root.AddComponent<engine::Animator>(GolferAnimatorController());
    animator.poseOnlyWhereDrawn = true;
    animator.ambient = true;
    auto& blender = root.AddComponent<engine::RagdollBlender>();
    // Table order puts upper bones first, which AddBoneBody relies on: the hips already have their
    // body when the chest looks for one to join.
    for (auto& [t, ragdoll] : created) {
        // Spine, neck, hands, feet and the two club bones have no body; they simply hang from
        // their parents.
        if (!ragdoll) continue;
        auto& marker = t->gameObject().AddComponent<PlayerBones>();
        // True for one bone only, and passed on to the blender, which is told which bone is the
        // hips.
        marker.isHips = t->gameObject().name == bones::kHips;
        blender.AddBone(*t, nullptr, marker.isHips);
        const BodyDef* def = FindBody(t->gameObject().name);
        if (!def)
            throw std::logic_error("golfer rig: no body for ragdoll bone '" + t->gameObject().name + "'");
        marker.SetBody(&AddBoneBody(t->gameObject(), *def));
    }
    auto& skin = root.AddComponent<Skin>();
    // Points at the root's mesh, not the club's, so this must come after that component is added.
    skin.skinnedMeshRenderer = &mesh;
    root.AddComponent<SkinLoader>().skin = &skin;
    return root;
}

SkinTemplate MakeSkinTemplate(SkinLook look) {
    const std::string name = "Golfer/" + look.name;
    // The builder may run long after this call returns, so it holds a shared copy of the look
    // instead of a reference to the parameter. The parameter itself can then be moved into the
    // template, in whichever order the arguments are evaluated.
    auto shared = std::make_shared<const SkinLook>(look);
    return SkinTemplate(engine::ObjectTemplate(name,
                                               [shared](engine::Scene& scene) -> engine::GameObject& {
                                                   return BuildGolferFigure(scene, *shared);
                                               }),
                        std::move(look));
}

std::vector<SkinTemplate> DefaultSkinTemplates() {
    std::vector<SkinTemplate> out;
    // MakeSkinTemplate takes the look by value, so the builders do not refer back to the
    // catalogue.
    for (const SkinLook& look : DefaultSkinCatalogue()) out.push_back(MakeSkinTemplate(look));
    return out;
}

}  // namespace swingshot
