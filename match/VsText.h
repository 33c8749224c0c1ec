#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// The swaying "versus" label: rocks its local Euler angles around where they started.
class VsText : public engine::Component {
public:
    /// Angular speed of the sway, radians per second of game clock. Scene data.
    float speed = 0;
    /// Sway amplitude, degrees. Scene data.
    float angle = 0;
    /// Local Euler angles (degrees) when the scene started.
    engine::Vec3 startRotation{0};

    /// Remembers the starting Euler angles.
    void Start() override;
    /// Sways around them on the game clock.
    void Update() override;
};

}  // namespace swingshot
