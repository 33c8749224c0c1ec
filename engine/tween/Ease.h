#pragma once
#include <string_view>

namespace engine {

/// The named easing curves of the game's tweens.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InExpo,
    OutExpo,
    InElastic,
    OutBack,
};

/// Eased progress for t in [0, 1]; Ease(0) = 0 and Ease(1) = 1 for every curve.
float Evaluate(Ease ease, float t);
/// Parses a curve name such as "OutBack"; throws std::invalid_argument for unknown names.
Ease EaseFromName(std::string_view name);

}  // namespace engine
