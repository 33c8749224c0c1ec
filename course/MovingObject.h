#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
}

namespace swingshot {

/// A course obstacle that slides back and forth along its right direction, per physics step.
class MovingObject : public engine::Component {
public:
    enum class MoveType : int32_t { Sin = 0, Linear = 1 };

    /// Half the span of the motion, metres. Scene data.
    float width = 0;
    /// Speed of the motion clock. Scene data.
    float speed = 0;
    /// Phase at t = 0 as a fraction of the span; 0.5 starts at the centre.
    float startPercent = 0.5f;
    /// The motion clock, seconds.
    float t = 0;
    /// Local position before the first frame.
    engine::Vec3 startPos{0};
    MoveType moveType = MoveType::Sin;
    bool moving = false;
    /// The rigid body on the object, if any (moved with the physics' move-position).
    engine::Rigidbody* rb = nullptr;

    void Start() override;
    void FixedUpdate() override;
    void StartMoving() { moving = true; }
    void StopMoving() { moving = false; }
    /// The offset along the right direction at motion clock `time`, metres.
    float OffsetAt(float time) const;
};

}  // namespace swingshot
