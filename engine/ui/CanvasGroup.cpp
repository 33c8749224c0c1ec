/*
 * Works out what the groups at and above an element do to it by walking up to the root on every
 * call. Nothing is cached, so a changed group counts at once, and disabled groups are skipped.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // Clamped before multiplying, so an alpha of 1.5 cannot undo the 0.5 of another group.
            if (g->enabled()) a *= Clamp01(g->alpha);
        }
    }
    return a;
}

bool CanvasGroup::PointerAllowed(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (g->enabled() && (!g->interactable || !g->blocksRaycasts)) return false;
        }
    }
    return true;
}

// Ignores `interactable`: a locked element still gets hit and so covers what lies behind it.
bool CanvasGroup::Raycastable(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (g->enabled() && !g->blocksRaycasts) return false;
        }
    }
    return true;
}

}  // namespace engine
