/*
 * Converts hue, saturation and value to RGB by cutting the colour wheel into six 60-degree
 * sectors; within a sector one channel is blended while the other two sit at the highest and
 * lowest level.
 */
#include "kit/ColorHelpers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace swingshot {

engine::Color ColorHelpers::HsvToColor(float h, float s, float v) {
    float r, g, b;
    HsvToRgb(h, s, v, r, g, b);
    return {r, g, b, 1.0f};
}

void ColorHelpers::HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
    if (!std::isfinite(h))
        throw std::invalid_argument("ColorHelpers: hue " + std::to_string(h) + " is not finite");
    // fmod instead of adding 360 in a loop, which would never end for a huge hue.
    h = std::fmod(h, 360.0f);
    // fmod keeps the sign of its input, so -30 arrives here as -30 and becomes 330.
    if (h < 0.0f) h += 360.0f;
    if (v <= 0.0f) {
        r = g = b = 0.0f;
        return;
    }
    if (s <= 0.0f) {
        r = g = b = v;
        return;
    }
    // Hue 90 with s = v = 1 gives hf 1.5, sector 1 and f 0.5, so q is 0.5 and the result is (0.5,
    // 1, 0).
    const float hf = h / 60.0f;
    const int sector = static_cast<int>(std::floor(hf));
    const float f = hf - static_cast<float>(sector);
    // p is the lowest channel; across a sector q falls from v to p while t rises from p to v.
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // Sectors 6 and -1 occur when rounding lands a hue just outside [0, 360).
    switch (sector) {
        case 0:
        case 6:
            r = v, g = t, b = p;
            break;
        case 1:
            r = q, g = v, b = p;
            break;
        case 2:
            r = p, g = v, b = t;
            break;
        case 3:
            r = p, g = q, b = v;
            break;
        case 4:
            r = t, g = p, b = v;
            break;
        case 5:
        case -1:
            r = v, g = p, b = q;
            break;
        default:
            r = g = b = v;
            break;
    }
}

}  // namespace swingshot
