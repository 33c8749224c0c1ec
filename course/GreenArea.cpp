/*
 * Tweens the ring's scale while a routine copies that scale into the projector size. Each new
 * scaling replaces the previous follower, so two never write the size together.
 */
#include "course/GreenArea.h"

#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"

namespace swingshot {

void GreenArea::Awake() {
    if (!ring || !hasProjector) return;
    ring->SetLocalScale(engine::Vec3(0));
    // The full size must be saved before it is zeroed, because the follower multiplies by it.
    projectorStartSize = projectorSize;
    projectorSize = 0;
    UnHighlight();
}

void GreenArea::ScaleIn() {
    if (!ring) return;
    engine::Tweens::Scale(*ring, 1.0f, 1.0f)->SetEase(engine::Ease::OutBack);
    StopRoutine(follow_);
    // Following for 1.1 s outlasts the 1 s tween, so the final scale is copied too.
    follow_ = StartRoutine(FollowRingRoutine(1.1f));
}

void GreenArea::ScaleOut() {
    if (!ring) return;
    engine::Tweens::Scale(*ring, 0.0f, 0.15f);
    StopRoutine(follow_);
    follow_ = StartRoutine(FollowRingRoutine(0.25f));
}

engine::Routine GreenArea::FollowRingRoutine(float seconds) {
    const float end = engine::Time::time() + seconds;
    while (engine::Time::time() <= end) {
        if (hasProjector && ring) projectorSize = ring->localScale().x * projectorStartSize;
        co_await engine::WaitFrame();
    }
}

void GreenArea::Highlight() {
    if (hasProjector) projectorColor = color.WithAlpha(0);
}

void GreenArea::UnHighlight() {
    if (hasProjector) projectorColor = color;
}

}  // namespace swingshot
