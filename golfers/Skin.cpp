/*
 * Controls a character's animation states, ragdoll physics and materials. Awake fills in
 * references that were left unset, while the bones are searched for on each use, so added or
 * destroyed markers need no bookkeeping. Force, drag, velocity and kinematic changes go through
 * ForEachBody. Ragdoll and SetBobble combine these steps: they free the bodies and switch the
 * animator off, so that physics can move the figure.
 */
#include "golfers/Skin.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/RagdollBlender.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "golfers/GolferRig.h"
#include "golfers/PlayerBones.h"

namespace swingshot {

namespace {

// A C++ remainder keeps the sign of its left operand: -3 gives -3, and adding 10 before the second
// remainder turns it into 7. An index of 12 gives 2.
int Mod10(int index) {
    return ((index % 10) + 10) % 10;
}

}  // namespace

void Skin::Awake() {
    // A reference that is already set is kept, and the lookup runs only for a null one.
    if (!animator) animator = GetComponent<engine::Animator>();
    if (!skinnedMeshRenderer) skinnedMeshRenderer = GetComponent<CharacterMesh>();
    if (!particleTrigger) {
        if (engine::Transform* t = transform().Find(kParticleTriggerName)) particleTrigger = &t->gameObject();
    }
}

engine::RagdollBlender* Skin::Blender() const {
    return GetComponent<engine::RagdollBlender>();
}

std::vector<PlayerBones*> Skin::Bones() const {
    return gameObject().GetComponentsInChildren<PlayerBones>(true);
}

// Visits the bones that have a body and lie on the player-bones layer. A bone moved to another
// layer is therefore left out of every change made through here.
template <typename Fn>
void Skin::ForEachBody(Fn&& fn) const {
    for (PlayerBones* b : Bones()) {
        if (b->body && b->gameObject().layer == engine::Layers::kPlayerBones) fn(*b, *b->body);
    }
}

void Skin::Idle() {
    if (!animator) return;
    animator->SetInteger("State", 0);
    animator->speed = 1;
}

void Skin::Walk(float walkSpeed) {
    if (!animator) return;
    animator->SetInteger("State", 1);
    // Scales the clip to the walking speed: a walkSpeed of 2 plays it at 1.1.
    animator->speed = walkSpeed * 0.55f;
}

void Skin::Run(float runSpeed) {
    if (!animator) return;
    animator->SetInteger("State", 2);
    animator->speed = runSpeed;
}

void Skin::Celebrate(int index) {
    if (!animator) return;
    // Celebrations take the states 10 to 19, so an index of 3 gives 13 and -1 wraps to 19.
    animator->SetInteger("State", 10 + Mod10(index));
    animator->speed = 1;
}

void Skin::Defeat(int index) {
    if (!animator) return;
    // Defeats take 20 to 29, clear of the celebrations; an index of 14 wraps to 24.
    animator->SetInteger("State", 20 + Mod10(index));
    animator->speed = 1;
}

void Skin::StandUp() {
    if (animator) animator->SetInteger("State", -1);
    if (auto* blender = Blender()) blender->SetRagdolled(false);
}

void Skin::Ragdoll() {
    // The bodies are released and the animator is switched off before the blender changes over, so
    // no clip is posing the bones when the ragdoll begins.
    SetKinematic(false);
    DisableAnimator();
    if (auto* blender = Blender()) blender->SetRagdolled(true);
}

void Skin::SetBobble() {
    // All bodies are released first and the hips and legs pinned afterwards; in the reverse order
    // this call would free them again.
    SetKinematic(false);
    // Hips and legs stay put so the figure stands and only its upper body sways.
    ForEachBody([](PlayerBones& bone, engine::RagdollBody& body) {
        const std::string& n = bone.gameObject().name;
        if (n == bones::kHips || n == bones::kLeftUpperLeg || n == bones::kRightUpperLeg ||
            n == bones::kLeftLowerLeg || n == bones::kRightLowerLeg) {
            body.SetKinematic(true);
        }
    });
    DisableAnimator();
    SetDrag(5);
    DisableParticleTrigger();
    DisablePlayerBones();
    // Clears any motion left in the bodies, so the sway starts from rest.
    ResetVelocities();
}

void Skin::SetDrag(float drag) {
    ForEachBody([drag](PlayerBones&, engine::RagdollBody& body) { body.SetDrag(drag); });
}

void Skin::SetKinematic(bool kinematic) {
    ForEachBody([kinematic](PlayerBones&, engine::RagdollBody& body) { body.SetKinematic(kinematic); });
}

void Skin::AddForce(const engine::Vec3& impulse) {
    ForEachBody([&impulse](PlayerBones&, engine::RagdollBody& body) { body.AddImpulse(impulse); });
}

void Skin::SetVelocities(const engine::Vec3& velocity) {
    ForEachBody([&velocity](PlayerBones&, engine::RagdollBody& body) { body.SetVelocity(velocity); });
}

void Skin::ResetVelocities() {
    ForEachBody([](PlayerBones&, engine::RagdollBody& body) { body.ResetVelocities(); });
}

void Skin::SetDiscreteCollisions() {
    ForEachBody([](PlayerBones&, engine::RagdollBody& body) { body.SetContinuousCollision(false); });
}

void Skin::SetContinuosCollisions() {
    ForEachBody([](PlayerBones&, engine::RagdollBody& body) { body.SetContinuousCollision(true); });
}

void Skin::EnableAnimator() {
    if (animator) animator->SetEnabled(true);
}

void Skin::DisableAnimator() {
    if (animator) animator->SetEnabled(false);
}

void Skin::DisableParticleTrigger() {
    if (particleTrigger) particleTrigger->SetActive(false);
}

void Skin::DisablePlayerBones() {
    for (PlayerBones* b : Bones()) b->SetEnabled(false);
}

void Skin::DisableBoneColliders() {
    // Covers every bone that has a body, whatever its layer, unlike ForEachBody.
    for (PlayerBones* b : Bones()) {
        if (b->body) b->body->SetColliderEnabled(false);
    }
}

void Skin::RemoveBones() {
    // The bodies are collected first, because the loop destroys the markers through which they are
    // found.
    std::vector<engine::RagdollBody*> bodies;
    for (PlayerBones* b : Bones()) {
        if (b->body) bodies.push_back(b->body);
        engine::Destroy(b);
    }
    engine::RagdollBlender* blender = Blender();
    for (engine::RagdollBody* body : bodies) {
        // The blender lets go of a body before the body is removed, so it is not left holding one
        // that is gone.
        if (blender) blender->RemoveBody(body);
        body->Remove();
    }
}

std::vector<CharacterMesh*> Skin::Meshes() const {
    std::vector<CharacterMesh*> meshes = gameObject().GetComponentsInChildren<CharacterMesh>(true);
    // The assigned mesh may lie outside this object's children and is then put first. One already
    // found is not added again, or DimAllMaterials would darken it twice in one call.
    if (skinnedMeshRenderer && std::find(meshes.begin(), meshes.end(), skinnedMeshRenderer) == meshes.end()) {
        meshes.insert(meshes.begin(), skinnedMeshRenderer);
    }
    return meshes;
}

void Skin::Outline() {
    // Only the assigned mesh gets the outline; the other meshes from Meshes() keep their shaders.
    if (!skinnedMeshRenderer) return;
    for (SkinMaterial& m : skinnedMeshRenderer->materials) {
        m.shader = "Custom/Outline Mobile";
        m.floats["_Outline"] = outlineWidth;
        m.colors["_OutlineColor"] = engine::Color(0.2f, 0.2f, 0.2f, 1);
    }
}

void Skin::SetAllMaterials(const SkinMaterial& material) {
    for (CharacterMesh* mesh : Meshes()) {
        for (SkinMaterial& m : mesh->materials) m = material;
    }
}

void Skin::DimAllMaterials(float amount) {
    for (CharacterMesh* mesh : Meshes()) {
        for (SkinMaterial& m : mesh->materials) {
            // Alpha is kept while the colour is scaled. Repeated calls compound, so 0.5 applied
            // twice leaves a quarter of the brightness.
            m.color = engine::Color(m.color.r * amount, m.color.g * amount, m.color.b * amount, m.color.a);
        }
    }
}

engine::Transform* Skin::GetBone(std::string_view bone) const {
    // Without an animator there is no bone lookup, so GetHips, GetHead and GetChest return null as
    // well.
    return animator ? animator->GetBoneTransform(bone) : nullptr;
}

engine::Transform* Skin::GetHips() const {
    return GetBone(bones::kHips);
}

engine::Transform* Skin::GetHead() const {
    return GetBone(bones::kHead);
}

engine::Transform* Skin::GetChest() const {
    engine::Transform* head = GetHead();
    if (!head || !head->parent()) return nullptr;
    // The chest is taken to be the head's grandparent, which relies on exactly one bone between
    // the two; a shorter chain gives null.
    return head->parent()->parent();
}

bool Skin::IsRagdolled() const {
    const engine::RagdollBlender* blender = Blender();
    return blender && blender->ragdolled();
}

bool Skin::IsStanding() const {
    // These tests come before the state is read, since an animator without layers has no base
    // layer to ask about.
    if (IsRagdolled() || !animator || animator->layerCount() == 0) return false;
    const engine::AnimatorStateInfo s = animator->GetCurrentStateInfo(kBaseLayer);
    // States are matched by name, so one renamed in the animator no longer counts as standing.
    return s.IsName("Idle1") || s.IsName("Walk") || s.IsName("Jog");
}

}  // namespace swingshot
