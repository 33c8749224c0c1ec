#include "progression/Trophy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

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
    transform().SetParent(top, true);
    engine::Tweens::Scale(transform(), 0.0f, 1.0f)->SetEase(engine::Ease::Linear);
    engine::Tweens::Move(transform(), moveTo->position(), 1.0f)->SetEase(engine::Ease::Linear).OnComplete([this] {
        if (onMovedToHandler) onMovedToHandler();
    });
}

}  // namespace swingshot
