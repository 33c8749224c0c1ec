#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

/// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    /// Lower-left corner and size.
    Vec2 min{0};
    Vec2 size{0};
    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y; }
};

/// Layout of a UI element inside its parent's rectangle. The anchors pick a point or a stretched
/// area of the parent (fractions, 0 = left/bottom); `anchoredPosition` moves the pivot from the
/// anchor point; `sizeDelta` is added to the anchored area's size. Scale and rotation come from
/// the object's Transform (local scale x/y, rotation about z) and apply around the pivot.
/// Units are canvas units; y grows upwards.
class RectTransform : public Component {
public:
    /// Lower-left and upper-right anchors, fractions of the parent's rectangle.
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 anchoredPosition{0};
    Vec2 sizeDelta{100, 100};
    /// Point of the rectangle that sits at the anchored position, fractions of its size.
    Vec2 pivot{0.5f};

    /// Sets both anchors to one point.
    void SetAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    /// Stretches over the whole parent with no margin.
    void Stretch();
    /// Sets the whole layout at once.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition, Vec2 sizeDelta, Vec2 pivot);

    /// The rectangle in this element's own frame (pivot at the origin) for a parent rectangle.
    static Rect LocalRectIn(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 sizeDelta, Vec2 pivot);
    /// Where the pivot sits in the parent's frame.
    static Vec2 PivotInParent(const Rect& parentRect, Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition,
                              Vec2 pivot);

    /// The canvas this element belongs to (nearest in the parents), null outside a canvas.
    Canvas* canvas() const;
    /// This element's rectangle in its own frame.
    Rect rect() const;
    /// Maps this element's frame into canvas units (origin bottom-left of the canvas).
    Mat4 LocalToCanvas() const;
    /// Maps this element's frame into screen pixels (origin bottom-left).
    Mat4 LocalToScreen() const;
    /// True when the screen point (pixels, y up) lies on this element's (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vec2 screenPixels) const;

private:
    Rect ParentRect() const;
};

}  // namespace engine
