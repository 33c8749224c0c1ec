#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// A tee-off pad: where a golfer stands and its ball sits on a tee. A golfer's own starting pad
/// floats in at the start of the match and out when it is eliminated.
class TeeOff : public engine::Component {
public:
    /// Where the pad waits before moving in and returns to when eliminated (world); taken when created.
    engine::Vec3 startPos{0};
    /// World height the pad rises or sinks to when it moves in.
    float moveInY = 100.0f;
    /// Recoloured when the pad's golfer is eliminated: the colour its look takes. Scene data.
    engine::Color eliminatedMeshColor = engine::Color::White();
    /// The colour the eliminated part currently shows (the renderer draws it).
    engine::Color meshColor = engine::Color::White();
    /// Where the ball is placed. Scene data.
    engine::Transform* teePos = nullptr;
    /// Where the golfer stands and which way it faces. Scene data.
    engine::Transform* playerPos = nullptr;

    void Awake() override;

    /// MoveIn() after `delay` game-clock seconds. Called by the round flow.
    void MoveIn(float delay);
    /// Rises or sinks to `moveInY` over 1.5 s.
    void MoveIn();
    /// Back to `startPos` over 2 s.
    void MoveOut();
    /// Eliminated look, then moves out 0.7 s later.
    void Eliminate();
};

}  // namespace swingshot
