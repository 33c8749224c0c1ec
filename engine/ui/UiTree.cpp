/*
 * Lists the canvases from bottom to top, walks each one depth first, and finds the pointer's
 * target with that same walk. The last element hit is therefore the one drawn on top, and a press
 * is then passed up from it to a button.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine {

std::vector<Canvas*> UiTree::CanvasesInDrawOrder(const std::vector<Scene*>& scenes) {
    std::vector<Canvas*> out;
    for (Scene* s : scenes) {
        for (Canvas* c : s->FindObjectsOfType<Canvas>()) {
            // A canvas nested in another canvas draws as part of it.
            const Transform* p = c->transform().parent();
            // The search starts at the parent because it would otherwise find this canvas itself.
            // A nested canvas is skipped here, so its own sortingOrder has no effect.
            if (p && p->gameObject().GetComponentInParent<Canvas>()) continue;
            if (c->isActiveAndEnabled()) out.push_back(c);
        }
    }
    // The stable sort keeps canvases of equal sortingOrder in the order they were found.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
void Visit(GameObject& o, const std::function<void(GameObject&)>& visit) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    visit(o);
    for (Transform* child : o.transform().children()) Visit(child->gameObject(), visit);
}

bool TakesPointer(GameObject& o) {
    if (auto* b = o.GetComponent<Button>(); b && b->enabled()) return true;
    if (auto* i = o.GetComponent<Image>(); i && i->enabled() && i->raycastTarget) return true;
    if (auto* t = o.GetComponent<TextLabel>(); t && t->enabled() && t->raycastTarget) return true;
    return false;
}
}  // namespace

void UiTree::VisitInDrawOrder(Canvas& canvas, const std::function<void(GameObject&)>& visit) {
    Visit(canvas.gameObject(), visit);
}

GameObject* UiTree::TopmostHit(const std::vector<Scene*>& scenes, Vec2 screen) {
    GameObject* hit = nullptr;
    for (Canvas* c : CanvasesInDrawOrder(scenes)) {
        VisitInDrawOrder(*c, [&](GameObject& o) {
            auto* rt = o.GetComponent<RectTransform>();
            // This return skips only the one element; its children are still visited and can be
            // hit.
            if (!rt || !TakesPointer(o) || !CanvasGroup::Raycastable(o)) return;
            // Later in draw order is on top; what a mask clips away cannot be hit.
            if (rt->ContainsScreenPoint(screen) && RectMask::Visible(o, screen)) hit = &o;
        });
    }
    return hit;
}

Button* UiTree::ButtonAt(const std::vector<Scene*>& scenes, Vec2 screen) {
    // Only the topmost hit counts: an image lying over a button blocks it, while a label inside
    // the button passes the press up to it.
    GameObject* hit = TopmostHit(scenes, screen);
    if (!hit) return nullptr;
    Button* b = hit->GetComponentInParent<Button>();
    // A button that cannot be used gives null and does not let the press fall through to one
    // behind it.
    if (!b || !b->isActiveAndEnabled() || !b->interactable) return nullptr;
    // Checked from the button and not from the hit child, so a group on that child cannot lock the
    // button by `interactable`.
    if (!CanvasGroup::PointerAllowed(b->gameObject())) return nullptr;
    return b;
}

}  // namespace engine
