#include "progression/Trophy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace swingshot {

void Trophy::ShowAndMoveTo(engine::Transform& target, OnMovedTo onMovedTo) {
    moveTo = &target;
    onMovedToHandler = std::move(onMovedTo);
    engine::Tweens::Scale(transform(), 1.0f, 0.5f)->SetEase(engine::Ease::OutExpo).OnComplete([this] {
        Invoke("MoveTo", 1.0f, [this] { MoveTo(); });
    });
}

void Trophy::MoveTo() {
    if (!moveTo) return;
    // Out of its container (keeping where it is on screen) so that nothing moves it but the
    // flight; its topmost ancestor (the canvas) still draws it.
    engine::Transform* top = transform().parent();
    while (top && top->parent()) top = top->parent();
    engine::Tweens::Scale(transform(), 0.0f, 1.0f)->SetEase(engine::Ease::Linear);
    auto* rect = GetComponent<engine::RectTransform>();
    auto* targetRect = moveTo->gameObject().GetComponent<engine::RectTransform>();
    if (rect && targetRect && top && top->gameObject().GetComponent<engine::RectTransform>()) {
        FlyOnCanvas(*rect, *targetRect, *top);
        return;
    }
    transform().SetParent(top, true);
    engine::Tweens::Move(transform(), moveTo->position(), 1.0f)->SetEase(engine::Ease::Linear).OnComplete([this] {
        if (onMovedToHandler) onMovedToHandler();
    });
}

// A UI element is placed by its anchors, not its transform: pinned at its canvas position under
// the canvas, it flies to the centre of the target's rectangle in canvas units.
void Trophy::FlyOnCanvas(engine::RectTransform& rect, engine::RectTransform& target, engine::Transform& canvasRoot) {
    const engine::Vec2 from(rect.LocalToCanvas() * engine::Vec4(0, 0, 0, 1));
    const engine::Vec2 to(target.LocalToCanvas() * engine::Vec4(target.rect().center(), 0, 1));
    const engine::Vec2 size = rect.rect().size;
    transform().SetParent(&canvasRoot, false);
    rect.Set(engine::Vec2(0), engine::Vec2(0), from, size, rect.pivot);
    engine::Tweens::AnchorMove(rect, to, 1.0f)->SetEase(engine::Ease::Linear).OnComplete([this] {
        if (onMovedToHandler) onMovedToHandler();
    });
}

}  // namespace swingshot
