#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace swingshot {

/// Grows (or shrinks) its object from `startScale` to `targetScale` every time it is enabled.
class ScaleOnEnable : public engine::Component {
public:
    /// Scene data.
    engine::Vec3 startScale{0};
    /// Scale the tween ends at. Scene data.
    engine::Vec3 targetScale{1};
    /// Seconds of game clock. Scene data.
    float duration = 0;
    /// The tween's ease. Scene data.
    engine::Ease ease = engine::Ease::OutBack;

    /// Sets `startScale` and tweens to `targetScale`.
    void OnEnable() override;
};

}  // namespace swingshot
