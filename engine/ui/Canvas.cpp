/*
 * Turns the screen size into pixels per canvas unit, and from that into the canvas size on which
 * the layout of every element below rests.
 */
#include "engine/ui/Canvas.h"

#include <stdexcept>

#include "engine/input/Input.h"

namespace engine {

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) {
        throw std::invalid_argument("Canvas: screen and reference resolution must be positive");
    }
    // Blending logarithms lets opposite ratios cancel: a screen twice as wide and half as high as
    // the reference gives 1 and -1, so match 0.5 yields a factor of 1.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(LerpUnclamped(logW, logH, Clamp01(match)));
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(Vec2(Screen::width(), Screen::height()), referenceResolution, matchWidthOrHeight);
}

Vec2 Canvas::size() const { return Vec2(Screen::width(), Screen::height()) / scaleFactor(); }

}  // namespace engine
