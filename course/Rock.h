#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// A course piece that rocks back and forth about an axis.
class Rock : public engine::Component {
public:
    /// Largest angle, degrees. Scene data.
    float rockMagnitude = 0;
    /// Radians per second of game clock. Scene data.
    float rockSpeed = 0;
    /// Axis weights of the rocking (Euler angles per degree of rock). Scene data.
    engine::Vec3 rockAxis{0};
    /// Local rotation before the first frame.
    engine::Quat startLocalRotation{1, 0, 0, 0};

    void Start() override;
    void Update() override;
};

}  // namespace swingshot
