#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace swingshot::ui {

/// Where a UI element sits in its parent, in canvas units (y up): the anchors pick a point or a
/// stretched band of the parent, `position` moves the pivot from there and `size` is the size
/// (added to the stretched band's size when the anchors differ).
struct Place {
    engine::Vec2 anchorMin{0.5f};
    engine::Vec2 anchorMax{0.5f};
    engine::Vec2 position{0};
    engine::Vec2 size{100};
    engine::Vec2 pivot{0.5f};

    /// A fixed size at one anchor point of the parent.
    static Place At(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                    engine::Vec2 pivot = engine::Vec2(0.5f));
    /// Stretched between two anchors; `sizeDelta` grows (or, negative, shrinks) the band.
    static Place Span(engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 position,
                      engine::Vec2 sizeDelta, engine::Vec2 pivot = engine::Vec2(0.5f));
    /// The whole parent, inset by `margin` on every side.
    static Place Fill(float margin = 0);
};

/// A new UI element (UI layer, RectTransform laid out by `place`) under `parent`.
engine::GameObject& Rect(engine::Transform& parent, std::string name, const Place& place);
/// A new element over the whole parent, inset by `margin`.
engine::GameObject& Fill(engine::Transform& parent, std::string name, float margin = 0);
/// A screen-space canvas at the root of `scene`, designed on 540 × 960 and kept whole on screen
/// at any window size (see CanvasFit). Build the screen under its transform.
engine::GameObject& Canvas(engine::Scene& scene, std::string name, int sortingOrder = 0);

}  // namespace swingshot::ui
