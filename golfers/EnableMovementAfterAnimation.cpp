/*
 * Resets the animator's integer "State" to 0 on exit, whatever value it held by then.
 */
#include "golfers/EnableMovementAfterAnimation.h"

#include "engine/anim/Animator.h"

namespace swingshot {

void EnableMovementAfterAnimation::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                               int) {
    animator.SetInteger("State", 0);
}

}  // namespace swingshot
