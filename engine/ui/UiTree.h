#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Scene;
class Canvas;
class GameObject;
class Button;

/// Walks the UI the way it is drawn, shared by the renderer and the pointer so that what is hit
/// is what is seen on top.
struct UiTree {
    /// Active canvases of the scenes, in drawing order: by sortingOrder, then scene order, then
    /// hierarchy order.
    static std::vector<Canvas*> CanvasesInDrawOrder(const std::vector<Scene*>& scenes);
    /// Calls `visit` for the canvas object and each active descendant, parents before children,
    /// siblings in order: the drawing order.
    static void VisitInDrawOrder(Canvas& canvas, const std::function<void(GameObject&)>& visit);
    /// The topmost element under the screen point (pixels, y up) that takes the pointer: an Image
    /// or TextLabel with raycastTarget, or a Button; null when nothing is hit.
    static GameObject* TopmostHit(const std::vector<Scene*>& scenes, Vec2 screenPixels);
    /// The button that a press at the point would use: the topmost hit's nearest Button (itself or
    /// a parent), when it is interactable and no group locks it; null otherwise.
    static Button* ButtonAt(const std::vector<Scene*>& scenes, Vec2 screenPixels);
};

}  // namespace engine
