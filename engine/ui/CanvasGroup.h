#pragma once
#include "engine/scene/Component.h"

namespace engine {

/// Fades and locks a UI subtree: its alpha multiplies into every element below it (groups nest by
/// multiplying), and a group that is not interactable or does not block rays keeps the pointer
/// from its buttons.
class CanvasGroup : public Component {
public:
    /// Opacity in [0, 1] applied to the subtree.
    float alpha = 1.0f;
    /// Buttons below take presses.
    bool interactable = true;
    /// Elements below can be hit by the pointer at all.
    bool blocksRaycasts = true;

    /// Product of the alphas of every group on `object` and its parents.
    static float EffectiveAlpha(const GameObject& object);
    /// Every group on `object` and its parents is interactable and blocks rays.
    static bool PointerAllowed(const GameObject& object);
    /// Every group on `object` and its parents blocks rays (the element can be hit, though perhaps
    /// not used).
    static bool Raycastable(const GameObject& object);
};

}  // namespace engine
