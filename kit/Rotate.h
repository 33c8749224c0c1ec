#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Spins its object about its own axes by a fixed angle every physics step. Decoration: it holds
/// while a screen left alone rests and turns on from there.
class Rotate : public engine::Component {
public:
    /// Degrees per physics step about the object's own x, y and z axes. Scene data.
    float xSpeed = 0;
    /// Degrees per physics step about the own y axis. Scene data.
    float ySpeed = 0;
    /// Degrees per physics step about the own z axis. Scene data.
    float zSpeed = 0;

    /// Turns by the three angles.
    void FixedUpdate() override;
};

}  // namespace swingshot
