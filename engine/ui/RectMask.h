#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// Clips everything below its element to the element's rectangle: children are drawn only inside
/// it and hit by the pointer only there (a scrolled list's rows outside the view can be neither
/// seen nor pressed). The clip is the screen-aligned box around the rectangle, so a rotated mask
/// clips to its bounding box. Masks nest by intersecting.
class RectMask : public Component {
public:
    /// The screen area (pixels from the bottom-left) that `object` may be drawn and hit in: the
    /// intersection of the rectangles of the enabled masks on its parents. False when no mask is
    /// above it (nothing clips it); an empty intersection gives a zero-sized area.
    static bool ClipFor(const GameObject& object, Vec2& min, Vec2& max);
    /// The point lies in the clip area of `object` (always true when nothing clips it).
    static bool Visible(const GameObject& object, Vec2 screenPoint);
};

}  // namespace engine
