#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "golfers/SkinLook.h"
#include "golfers/SkinTemplate.h"

namespace engine {
class Scene;
}

namespace swingshot {

/// Names of the golfer figure's bone objects (the clips address bones by these names).
namespace bones {
inline constexpr std::string_view kHips = "Hips";
inline constexpr std::string_view kSpine = "Spine";
inline constexpr std::string_view kChest = "Chest";
inline constexpr std::string_view kNeck = "Neck";
inline constexpr std::string_view kHead = "Head";
inline constexpr std::string_view kLeftUpperArm = "LeftUpperArm";
inline constexpr std::string_view kLeftLowerArm = "LeftLowerArm";
inline constexpr std::string_view kLeftHand = "LeftHand";
inline constexpr std::string_view kRightUpperArm = "RightUpperArm";
inline constexpr std::string_view kRightLowerArm = "RightLowerArm";
inline constexpr std::string_view kRightHand = "RightHand";
inline constexpr std::string_view kLeftUpperLeg = "LeftUpperLeg";
inline constexpr std::string_view kLeftLowerLeg = "LeftLowerLeg";
inline constexpr std::string_view kLeftFoot = "LeftFoot";
inline constexpr std::string_view kRightUpperLeg = "RightUpperLeg";
inline constexpr std::string_view kRightLowerLeg = "RightLowerLeg";
inline constexpr std::string_view kRightFoot = "RightFoot";
/// The club, a child of the right hand; its head is the "ClubHead" child.
inline constexpr std::string_view kClub = "Club";
inline constexpr std::string_view kClubHead = "ClubHead";
}  // namespace bones

/// Name of the child that carries the figure's particle trigger.
inline constexpr std::string_view kParticleTriggerName = "ParticleTrigger";

/// Number of celebrate and of defeat animations of the golfer ("State" 10-19 and 20-29).
inline constexpr int kCelebrationCount = 10;
inline constexpr int kDefeatCount = 10;

/// Layer indices of the golfer controller.
inline constexpr int kBaseLayer = 0;
inline constexpr int kUpperBodyNormalLayer = 1;
inline constexpr int kUpperBodyActionLayer = 2;

/// The golfer's state machine (assets/animations/golfer.controller.json and its clips), loaded
/// on first use and shared by every golfer figure built afterwards. Game code that attaches state
/// behaviours to it (AddBehaviour) must do so before the first figure is built. Throws
/// std::runtime_error when the asset files are missing or malformed.
///
/// Contract: integer "State" (0 idle, 1 walk, 2 run, 10-19 celebrate, 20-29 defeat, -1 stand up,
/// 100 movement blocked); triggers "GolfDriveIdle", "GolfDrive", "GolfChip", "GolfPut"; layer 0
/// states "Idle1", "Walk", "Jog", "GolfDriveIdle", "GolfDrive", "GolfChip", "GolfPut",
/// "Celebrate0".."Celebrate9", "Defeat0".."Defeat9", "StandUp"; layer 1 the normal upper body
/// (passes the base layer through), layer 2 the action upper body (carries the club). The clips
/// of "GolfDrive", "GolfChip" and "GolfPut" raise the event "Hit" at the club's contact with the
/// ball; "GolfDrive" is a backswing wind-up from normalised 0.2 back to 0.14.
std::shared_ptr<engine::AnimatorController> GolferAnimatorController();

/// Normalised time of the "Hit" event in the "GolfDrive" clip.
float GolferDriveContactTime();

/// Where the ball sits for a clean strike, in the golfer root's frame (metres): the club head
/// meets it there at the contact event. The golfer stands side-on, the shot goes along +z.
inline constexpr engine::Vec3 kBallOffset{0.71f, 0.0f, 0.12f};

/// Builds a golfer figure at the root of `scene`, dressed in `look`: the bone hierarchy (hips
/// at 0.95 m, facing +z), the club in the right hand, a CharacterMesh on the root and one on the
/// club, an Animator with the golfer controller, a RagdollBlender, the particle trigger child and
/// a Skin. Eleven bones (hips, chest, head, upper and lower arms and legs) are ragdoll bones on
/// the layer "PlayerBones": each has a PlayerBones marker, a kinematic Rigidbody with a collider,
/// a CharacterJoint to the ragdoll bone above it and a BoneBody that the blender drives. Returns
/// the root, named "Golfer".
engine::GameObject& BuildGolferFigure(engine::Scene& scene, const SkinLook& look);

/// An object template that builds golfer figures dressed in `look`.
SkinTemplate MakeSkinTemplate(SkinLook look);

/// One template per skin of the shipped catalogue (assets/skins.json), in catalogue order.
std::vector<SkinTemplate> DefaultSkinTemplates();

}  // namespace swingshot
