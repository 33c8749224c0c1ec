#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Animator;

/// The engine's list of enabled animators, advanced once per frame by Engine::Step after the
/// components' Update, routines and tweens and before LateUpdate. Animators join when enabled
/// and leave when disabled; they are advanced in the order they joined.
class AnimationSystem {
public:
    /// Called by Animator::OnEnable.
    void Add(Animator& animator);
    /// Called by Animator::OnDisable and its destructor.
    void Remove(Animator& animator);
    /// Advances every enabled animator by `deltaSeconds` of game clock. Animators enabled during
    /// the pass start on the next one.
    /// With `ambientHolds` (a screen at rest) ambient animators keep their pose.
    void Update(float deltaSeconds, bool ambientHolds = false);
    /// Number of animators on the list (enabled, not destroyed).
    size_t count() const;

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
