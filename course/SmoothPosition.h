#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// A smoothing follower: after every frame's logic its object moves towards `target`'s position,
/// closing most of the gap in about `smoothDampTime` seconds of game clock, without overshoot.
class SmoothPosition : public engine::Component {
public:
    /// Followed object; nothing moves without one.
    engine::Transform* target = nullptr;
    /// Seconds; at most 0 snaps to the target.
    float smoothDampTime = 0.3f;

    void LateUpdate() override;

private:
    engine::Vec3 velocity_{0};
};

}  // namespace swingshot
