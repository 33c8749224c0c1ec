#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// A rotation in step on every device: its time starts from the room service's shared clock, so
/// two copies with the same speeds and start angles show the same angle at the same shared time
/// without a message between them.
class NetRotate : public engine::Component {
public:
    /// Degrees per second about each world axis. Scene data.
    float xSpeed = 0, ySpeed = 0, zSpeed = 0;
    /// Elapsed rotation time (s), started from the shared clock.
    float t = 0;
    /// World Euler angles (degrees) when it started.
    engine::Vec3 startRot{0};

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace swingshot
