#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// Keeps its object's forward axis along a fixed world direction.
class FaceDirection : public engine::Component {
public:
    /// World direction; need not be unit length. Scene data.
    engine::Vec3 direction{0, 0, 1};

    /// Forward = `direction` (nothing for a zero vector).
    void Update() override;
};

}  // namespace swingshot
