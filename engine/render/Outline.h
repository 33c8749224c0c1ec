#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A solid outline around the meshes of its object and its children (balls, golfers).
class Outline : public Component {
public:
    /// Thickness in screen pixels; 0 hides the outline.
    float width = 4.0f;
    Color color = Color::Black();
    /// Raised by callers after changing width or colour; the renderer takes the new values and
    /// clears it. A fresh outline starts raised.
    bool needsUpdate = true;
};

}  // namespace engine
