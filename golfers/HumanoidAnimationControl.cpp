/*
 * Drives the skin's animator through a golf shot, fetching it anew on each call so that a changed
 * or missing skin needs no extra care. The wind-up freezes the swing at a chosen time by setting
 * the animator speed to 0, and GolfDriveFromWindUp lets it run on from there. Layers 1 and 2 trade
 * their weights either at once or through a routine, whose id smooth_ holds.
 */
#include "golfers/HumanoidAnimationControl.h"

#include "engine/anim/Animator.h"
#include "engine/time/Clock.h"
#include "golfers/CharacterMesh.h"
#include "golfers/Skin.h"

namespace swingshot {

engine::Animator* HumanoidAnimationControl::animator() const {
    return skin ? skin->GetAnimator() : nullptr;
}

void HumanoidAnimationControl::OnEnable() {
    SetLastPositionToCurrentPosition();
}

void HumanoidAnimationControl::Idle() {
    if (auto* a = animator()) a->SetInteger("State", 0);
}

void HumanoidAnimationControl::GolfDriveIdle() {
    if (auto* a = animator()) a->SetTrigger("GolfDriveIdle");
}

void HumanoidAnimationControl::GolfDrive() {
    if (auto* a = animator()) {
        a->speed = 1;
        a->SetTrigger("GolfDrive");
    }
}

void HumanoidAnimationControl::WindUp(float percent) {
    windUpPercent = percent;
    if (auto* a = animator()) {
        a->speed = 0;
        // A percent of 0 holds the swing at 0.2 and 1 holds it at 0.14, so a fuller wind-up lies
        // earlier in the clip.
        a->Play("GolfDrive", 0, 0.2f - 0.06f * percent);
    }
}

void HumanoidAnimationControl::GolfDriveFromWindUp() {
    // A wind-up of 0.04 is raised to 0.1, which poses the clip at 0.194 and runs it at speed 1.1;
    // a full wind-up of 1 runs at speed 2.
    if (windUpPercent < 0.1f) WindUp(0.1f);
    if (auto* a = animator()) a->speed = 1 + windUpPercent;
}

void HumanoidAnimationControl::GolfChip() {
    if (auto* a = animator()) a->SetTrigger("GolfChip");
}

void HumanoidAnimationControl::GolfPut() {
    if (auto* a = animator()) a->SetTrigger("GolfPut");
}

void HumanoidAnimationControl::SwitchToNormalAnimatorLayer() {
    if (auto* a = animator()) {
        a->SetLayerWeight(1, 1);
        a->SetLayerWeight(2, 0);
    }
}

void HumanoidAnimationControl::SwitchToActionAnimatorLayer() {
    if (auto* a = animator()) {
        a->SetLayerWeight(1, 0);
        a->SetLayerWeight(2, 1);
    }
}

void HumanoidAnimationControl::SmoothSwitchToNormalAnimatorLayer() {
    // The earlier fade is stopped first, or two routines would write opposite weights in the same
    // frames.
    StopRoutine(smooth_);
    smooth_ = StartRoutine(SmoothSwitchRoutine(false));
}

void HumanoidAnimationControl::SmoothSwitchToActionAnimatorLayer() {
    StopRoutine(smooth_);
    smooth_ = StartRoutine(SmoothSwitchRoutine(true));
}

engine::Routine HumanoidAnimationControl::SmoothSwitchRoutine(bool toAction) {
    const float start = engine::Time::time();
    for (;;) {
        const float t = engine::Time::time() - start;
        if (t >= 0.3f) break;
        if (auto* a = animator()) {
            const float f = t / 0.3f;
            a->SetLayerWeight(1, toAction ? 1 - f : f);
            a->SetLayerWeight(2, toAction ? f : 1 - f);
        }
        co_await engine::WaitFrame();
    }
    // The loop ends before it has written the final weights, so the instant switch sets them to
    // exactly 0 and 1.
    if (toAction)
        SwitchToActionAnimatorLayer();
    else
        SwitchToNormalAnimatorLayer();
}

void HumanoidAnimationControl::SetSkin(Skin* newSkin) {
    // A fade still running reads skin anew each frame and would carry on with the new character's
    // layers.
    StopRoutine(smooth_);
    smooth_ = 0;
    skin = newSkin;
}

void HumanoidAnimationControl::SetColor(const engine::Color& color) {
    if (!skin || !skin->skinnedMeshRenderer) return;
    auto& materials = skin->skinnedMeshRenderer->materials;
    for (size_t i = 0; i < materials.size() && i < 2; ++i) materials[i].color = color;
}

void HumanoidAnimationControl::Celebrate(int index) {
    if (skin) skin->Celebrate(index);
}

}  // namespace swingshot
