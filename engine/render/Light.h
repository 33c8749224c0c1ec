#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// The scene's directional light: it shines along its object's forward axis. The first active one
/// found lights the scene; ambient light and fog live in RenderSettings.
class Light : public Component {
public:
    /// Colour of the light; multiplied by `intensity`.
    Color color = Color(1.0f, 0.97f, 0.9f);
    float intensity = 1.0f;
};

}  // namespace engine
