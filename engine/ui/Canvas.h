#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// Root of a screen-space UI drawn over the 3D view. Its children lay themselves out (RectTransform)
/// in canvas units: the reference resolution scaled to fit the screen, so the same layout works
/// on any portrait screen. Canvases draw in `sortingOrder`, higher on top.
class Canvas : public Component {
public:
    /// Screen the layout is designed for, canvas units.
    Vec2 referenceResolution{540, 960};
    /// 0 scales with the screen width, 1 with its height, in between a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    /// Pixels per canvas unit on a screen of `screenPixels` (positive sizes).
    static float ScaleFactorFor(Vec2 screenPixels, Vec2 referenceResolution, float matchWidthOrHeight);
    /// Pixels per canvas unit on the current screen.
    float scaleFactor() const;
    /// The canvas rectangle's size in canvas units on the current screen.
    Vec2 size() const;
};

}  // namespace engine
