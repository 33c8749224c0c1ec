/*
 * Writes 100 to the animator's integer "State" on entry, where it stays until something else sets
 * it.
 */
#include "golfers/DisableMovementBeforeAnimation.h"

#include "engine/anim/Animator.h"

namespace swingshot {

void DisableMovementBeforeAnimation::OnStateEnter(engine::Animator& animator,
                                                  const engine::AnimatorStateInfo&, int) {
    animator.SetInteger("State", 100);
}

}  // namespace swingshot
