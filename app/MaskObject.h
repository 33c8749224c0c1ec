#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Draws its object's meshes in the masking slot of the opaque queue (2452), so that what is
/// drawn after it can be hidden where it stands.
class MaskObject : public engine::Component {
public:
    static constexpr int kRenderQueue = 2452;
    void Start() override;
};

}  // namespace swingshot
