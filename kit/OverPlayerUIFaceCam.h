#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Turns a label over a golfer towards the camera's height and depth, keeping its own x, so
/// labels in a row stay parallel.
class OverPlayerUIFaceCam : public engine::Component {
public:
    /// Look at the point mirrored through the object instead. Scene data.
    bool reverseDirection = false;

    /// Nothing happens while no main camera exists.
    void Update() override;
};

}  // namespace swingshot
