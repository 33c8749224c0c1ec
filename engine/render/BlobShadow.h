#pragma once
#include "engine/scene/Component.h"

namespace engine {

/// A soft round shadow straight below its object, projected onto the lit surfaces underneath and
/// fading with height.
class BlobShadow : public Component {
public:
    /// Shadow radius at ground contact, metres.
    float radius = 0.5f;
    /// Darkness at ground contact, 0 to 1.
    float opacity = 0.45f;
    /// Height above a surface at which the shadow has faded out, metres.
    float maxDistance = 12.0f;
};

}  // namespace engine
