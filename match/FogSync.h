#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Hands the match session's fog end distance to the scene's fog after every frame's logic, so
/// the fog closes in between rounds.
class FogSync : public engine::Component {
public:
    void LateUpdate() override;
};

}  // namespace swingshot
