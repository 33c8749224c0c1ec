#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
}

namespace swingshot {

/// Keeps its canvas's whole reference layout on screen at any window size: it scales with the
/// width on screens narrower than the reference shape and with the height on wider ones, so the
/// spare room always goes to the longer side. Needs an engine::Canvas on its object.
class CanvasFit : public engine::Component {
public:
    /// Throws std::logic_error when the object has no canvas.
    void Awake() override;
    /// Follows the window's size.
    void LateUpdate() override;

    /// The canvas's `matchWidthOrHeight` for a screen of that many pixels: 0 (width) when the
    /// screen is narrower than the reference, 1 (height) otherwise.
    static float MatchFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight);

private:
    void Fit();
    engine::Canvas* canvas_ = nullptr;
};

}  // namespace swingshot
