#pragma once
#include "engine/anim/StateMachineBehaviour.h"

namespace swingshot {

/// On a special animation's state: blocks movement ("State" 100) when the state is entered.
class DisableMovementBeforeAnimation : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace swingshot
