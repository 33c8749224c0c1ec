#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "golfers/CharacterMesh.h"

namespace engine {
class Animator;
class GameObject;
class RagdollBlender;
class RagdollBody;
class Transform;
}  // namespace engine

namespace swingshot {

class PlayerBones;

/// A character model: its animator, mesh, outline width, particle trigger and ragdoll bones.
/// Used for the golfers in a match and for every character shown in the menus. The animator is
/// found on the same object and the particle trigger (the child named "ParticleTrigger") among
/// the children when the component wakes, unless set before.
///
/// Operations that need an animator do nothing without one. Bone operations act on the bodies
/// of the PlayerBones components below this object.
class Skin : public engine::Component {
public:
    /// The character's state machine; found on the same object when the component wakes.
    engine::Animator* animator = nullptr;
    /// The character mesh; found on the same object when the component wakes.
    CharacterMesh* skinnedMeshRenderer = nullptr;
    /// Outline width for Outline(), in the outline shader's units.
    float outlineWidth = 0.02f;
    /// Optional; the child named "ParticleTrigger" when the component wakes.
    engine::GameObject* particleTrigger = nullptr;

    /// Finds the animator, the mesh and the particle trigger that were not set.
    void Awake() override;

    /// "State" 0, speed 1.
    void Idle();
    /// "State" 1, speed walkSpeed × 0.55.
    void Walk(float walkSpeed);
    /// "State" 2, speed runSpeed.
    void Run(float runSpeed);
    /// "State" 10 + index mod 10, speed 1 (a negative index counts from 9 down).
    void Celebrate(int index);
    /// "State" 20 + index mod 10, speed 1 (a negative index counts from 9 down).
    void Defeat(int index);
    /// "State" -1; the ragdoll blender (when present) leaves the ragdolled state.
    void StandUp();
    /// Bone bodies simulated, animator off, the ragdoll blender (when present) ragdolled.
    void Ragdoll();
    /// A standing wobble: bone bodies simulated except the hips and the legs, animator off, bone
    /// drag 5, particle trigger off, PlayerBones off, bone velocities zero.
    void SetBobble();

    /// Linear drag of every bone body.
    void SetDrag(float drag);
    /// Every bone body kinematic (follows its bone) or simulated.
    void SetKinematic(bool kinematic);
    /// An impulse on every bone body.
    void AddForce(const engine::Vec3& impulse);
    /// The linear velocity of every bone body, m/s.
    void SetVelocities(const engine::Vec3& velocity);
    /// Clears linear and angular velocity of every bone body.
    void ResetVelocities();
    /// Discrete collision detection for every bone body.
    void SetDiscreteCollisions();
    /// Continuous collision detection for every bone body.
    void SetContinuosCollisions();

    /// Animator on.
    void EnableAnimator();
    /// Animator off (the bones keep their last pose).
    void DisableAnimator();
    /// Hides the particle trigger object.
    void DisableParticleTrigger();
    /// Switches off every PlayerBones component below.
    void DisablePlayerBones();
    /// Switches off every bone collider below.
    void DisableBoneColliders();
    /// Destroys every PlayerBones component and then the joints, colliders and bodies behind
    /// them (at the end of the frame).
    void RemoveBones();

    /// Every material of the mesh takes the shader "Custom/Outline Mobile" with "_Outline" =
    /// outlineWidth and "_OutlineColor" = (0.2, 0.2, 0.2, 1).
    void Outline();
    /// Every material slot of the mesh and of every mesh below becomes `material`.
    void SetAllMaterials(const SkinMaterial& material);
    /// Every material colour of the mesh and of every mesh below is multiplied by `amount`
    /// (alpha kept).
    void DimAllMaterials(float amount);

    /// The hips bone; null without an animator or when missing (likewise below).
    engine::Transform* GetHips() const;
    /// The head bone.
    engine::Transform* GetHead() const;
    /// Any bone by name.
    engine::Transform* GetBone(std::string_view bone) const;
    /// The head's grandparent.
    engine::Transform* GetChest() const;
    /// The animator (may be null).
    engine::Animator* GetAnimator() const { return animator; }

    /// The ragdoll blender's state; false without one.
    bool IsRagdolled() const;
    /// Not ragdolled, an animator exists and layer 0 is in "Idle1", "Walk" or "Jog".
    bool IsStanding() const;

    /// The PlayerBones components below this object (active or not).
    std::vector<PlayerBones*> Bones() const;

private:
    engine::RagdollBlender* Blender() const;
    template <typename Fn>
    void ForEachBody(Fn&& fn) const;
    std::vector<CharacterMesh*> Meshes() const;
};

}  // namespace swingshot
