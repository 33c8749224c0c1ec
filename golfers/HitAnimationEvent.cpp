/*
 * Turns the animation event named "Hit" into a HitBall call; that event returns true even when no
 * golfer is set.
 */
#include "golfers/HitAnimationEvent.h"

#include "engine/anim/AnimationClip.h"
#include "golfers/PlayerController.h"

namespace swingshot {

void HitAnimationEvent::Hit() {
    if (playerController) playerController->HitBall();
}

bool HitAnimationEvent::OnAnimationEvent(const engine::AnimationEventInfo& info) {
    if (info.event.name != "Hit") return false;
    Hit();
    return true;
}

}  // namespace swingshot
