/*
 * Picks each frame which canvas axis drives the scale by comparing the window's shape with the
 * reference's; Awake finds the canvas that every later fit writes to.
 */
#include "kit/CanvasFit.h"

#include <stdexcept>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace swingshot {

float CanvasFit::MatchFor(float screenWidth, float screenHeight, float referenceWidth, float referenceHeight) {
    // Cross-multiplied widths and heights need no division: 1000x1000 against 1920x1080 compares
    // 1080000 < 1920000 and gives 0. Equal shapes give 1.
    return screenWidth * referenceHeight < screenHeight * referenceWidth ? 0.0f : 1.0f;
}

void CanvasFit::Awake() {
    canvas_ = GetComponent<engine::Canvas>();
    if (!canvas_) throw std::logic_error("CanvasFit on '" + gameObject().name + "' needs a Canvas");
    Fit();
}

// Late, so the frame that draws already has the layout of the window's current size.
void CanvasFit::LateUpdate() { Fit(); }

void CanvasFit::Fit() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A window without area has no shape to compare, so the last match value stays.
    if (w <= 0 || h <= 0) return;
    canvas_->matchWidthOrHeight = MatchFor(w, h, canvas_->referenceResolution.x, canvas_->referenceResolution.y);
}

}  // namespace swingshot
