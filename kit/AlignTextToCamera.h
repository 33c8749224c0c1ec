#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Turns world text so it reads square to the main camera: it looks at a point far behind and
/// below the camera, at its own height.
class AlignTextToCamera : public engine::Component {
public:
    /// Nothing happens while no main camera exists.
    void Update() override;
};

}  // namespace swingshot
