/*
 * Turns linear progress into eased progress and finds a curve by its name. Both functions are
 * stateless apart from a constant name table.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

float Evaluate(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979f;
    // The ends are returned exactly because some formulas miss them: InExpo would give about 0.001
    // at 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        // The two halves mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::InElastic: {
            constexpr float c4 = (2 * kPi) / 3;
            // Swings below zero on the way: at 0.9 the result is -0.25.
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        }
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            // Overshoots before settling: at 0.5 the result is already about 1.09.
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
    }
    return t;
}

Ease EaseFromName(std::string_view name) {
    static const std::pair<std::string_view, Ease> kNames[] = {
        {"Linear", Ease::Linear},       {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},
        {"InElastic", Ease::InElastic}, {"OutBack", Ease::OutBack},
    };
    // The match is exact and case-sensitive, so "outback" throws.
    for (auto& [n, e] : kNames) {
        if (n == name) return e;
    }
    throw std::invalid_argument("unknown ease '" + std::string(name) + "'");
}

}  // namespace engine
