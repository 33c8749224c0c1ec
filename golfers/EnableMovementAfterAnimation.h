#pragma once
#include "engine/anim/StateMachineBehaviour.h"

namespace swingshot {

/// On a special animation's state: releases movement ("State" 0) when the state is left.
class EnableMovementAfterAnimation : public engine::StateMachineBehaviour {
public:
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

}  // namespace swingshot
