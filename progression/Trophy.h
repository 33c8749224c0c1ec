#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace swingshot {

/// The trophy icon of the game-over screen: it grows in, waits a second, then flies to the
/// trophy counter while it shrinks away, and says when it has arrived (the screen credits the
/// won trophies then).
class Trophy : public engine::Component {
public:
    /// Called once the trophy has reached its target.
    using OnMovedTo = std::function<void()>;

    /// The target it flies to (read when the flight starts, so a moving counter is met).
    engine::Transform* moveTo = nullptr;
    OnMovedTo onMovedToHandler;

    /// Grows to scale 1 over 0.5 s (OutExpo); 1 s later flies to `target`'s world position over
    /// 1 s while shrinking to 0 (both Linear), then calls `onMovedTo`. Game time. On a canvas
    /// (both are UI elements) it flies to the centre of the target's rectangle.
    void ShowAndMoveTo(engine::Transform& target, OnMovedTo onMovedTo);

private:
    void MoveTo();
    void FlyOnCanvas(engine::RectTransform& rect, engine::RectTransform& target, engine::Transform& canvasRoot);
};

}  // namespace swingshot
