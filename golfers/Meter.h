#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// The swinging-arrow power meter of a take-shot control: while moving, the needle swings
/// ±`maxAngle` degrees about its z axis at `speed` radians per second of game clock.
class Meter : public engine::Component {
public:
    /// The needle. Scene data.
    engine::Transform* arrow = nullptr;
    bool moving = true;
    /// Degrees.
    float maxAngle = 45;
    /// Radians per second.
    float speed = 5;
    /// Game clock (s) when the swing started.
    float startTime = 0;
    bool showing = false;

    /// Hidden at once (scale 0).
    void Start() override;
    void Update() override;

    /// Pops in over 0.5 s (OutBack) and starts swinging.
    void Show();
    /// Shrinks away over 0.5 s.
    void Hide();
    /// Stops the needle and hides after 2 s; returns its angle over `maxAngle` (-1 to 1).
    float Stop();
    bool Showing() const { return showing; }
};

}  // namespace swingshot
