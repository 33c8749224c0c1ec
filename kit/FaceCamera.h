#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Turns its object to the main camera every frame (or away from it), optionally staying level.
class FaceCamera : public engine::Component {
public:
    /// Look at the point mirrored through the object instead (text that reads the right way). Scene data.
    bool reverseDirection = false;
    /// The look point keeps the object's own height. Scene data.
    bool samePosY = false;

    /// Nothing happens while no main camera exists.
    void Update() override;
};

}  // namespace swingshot
