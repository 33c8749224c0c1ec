#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Draws its object's meshes in the masking slot of the opaque queue (2452), so that what is
/// drawn after it can be hidden where it stands.
class MaskObject : public engine::Component {
public:
    /// Render queue given to every material of the object.
    static constexpr int kRenderQueue = 2452;
    /// Moves the object's materials to `kRenderQueue`.
    void Start() override;
};

}  // namespace swingshot
