/*
 * Keeps the animators to be stepped and evaluates those that are active, in list order. Remove
 * only blanks an entry, so indices hold during a pass; Update erases the blanks after its loop.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
    for (auto& a : animators_) {
        if (a.Get() == &animator) return;
    }
    animators_.push_back(Ref<Animator>(&animator));
}

void AnimationSystem::Remove(Animator& animator) {
    // Cleared in place: the list may be mid-pass.
    for (auto& a : animators_) {
        if (a.Unchecked() == &animator) a.Reset();
    }
}

void AnimationSystem::Update(float deltaSeconds, bool ambientHolds) {
    // Fixed before the loop, so entries pushed by Add during the pass lie beyond it.
    const size_t count = animators_.size();
    for (size_t i = 0; i < count && i < animators_.size(); ++i) {
        Animator* a = animators_[i].Get();
        if (a && a->isActiveAndEnabled() && !(ambientHolds && a->ambient)) a->Evaluate(deltaSeconds);
    }
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
}

// Skips blanked entries still waiting for Update to erase them.
size_t AnimationSystem::count() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return bool(a); }));
}

}  // namespace engine
