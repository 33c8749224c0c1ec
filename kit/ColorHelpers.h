#pragma once
#include "engine/core/Math.h"

namespace swingshot {

/// HSV to RGB with the hue in degrees, for screens that pick colours around the colour wheel.
class ColorHelpers {
public:
    ColorHelpers() = delete;

    /// The colour of hue `h` (degrees, any value: wrapped into [0, 360)), saturation `s` and
    /// value `v` (0-1), with alpha 1. Throws std::invalid_argument when `h` is not finite.
    static engine::Color HsvToColor(float h, float s, float v);
    /// Same conversion into three channels. v ≤ 0 gives black, s ≤ 0 grey (v, v, v).
    static void HsvToRgb(float h, float s, float v, float& r, float& g, float& b);
};

}  // namespace swingshot
