#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"
#include "engine/scene/Component.h"

namespace engine {

/// How a partly filled image is cut.
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// A coloured, optionally textured rectangle of a UI element (needs a RectTransform). Drawn in
/// hierarchy order: later siblings over earlier ones, children over parents.
class Image : public Component {
public:
    /// Tint, multiplied with the sprite; alpha included.
    Color color = Color::White();
    /// Picture shown; none draws a plain rectangle of `color`.
    std::shared_ptr<const Texture> sprite;
    /// Share of the image shown, 0 to 1, cut by `fillMethod` from `fillOrigin`.
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// For Horizontal/Vertical: false starts the fill at the left/bottom, true at the right/top.
    bool fillFromEnd = false;
    /// Rounded corners, canvas units (0 = square).
    float cornerRadius = 0.0f;
    /// The pointer hits this image (and so can be stopped by it before reaching what lies below).
    bool raycastTarget = true;

    /// Sets the alpha, keeping the colour.
    void SetAlpha(float a) { color.a = a; }
};

}  // namespace engine
