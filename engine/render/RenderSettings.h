#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

/// Per-scene environment: ambient light, linear fog and the gradient sky. The renderer uses the
/// active scene's settings. Animate `fogEndDistance` with a tween to pull the fog in and out.
class RenderSettings : public SceneService {
public:
    /// Ambient light from above and from below (a soft two-colour fill).
    Color ambientSky = Color(0.62f, 0.70f, 0.82f);
    Color ambientGround = Color(0.42f, 0.40f, 0.38f);
    bool fog = true;
    Color fogColor = Color(0.75f, 0.88f, 0.98f);
    /// Distances from the camera, metres: no fog before the start, full fog after the end.
    float fogStartDistance = 30.0f;
    float fogEndDistance = 600.0f;
    /// Sky gradient: straight up, at the horizon, below it.
    Color skyTop = Color(0.25f, 0.56f, 0.96f);
    Color skyHorizon = Color(0.75f, 0.89f, 1.0f);
    Color skyBottom = Color(0.55f, 0.75f, 0.92f);

    /// The settings of `scene`, created with defaults on first use.
    static RenderSettings& Of(Scene& scene);
    /// Expires with the scene, so tweens of these settings end quietly when it unloads.
    const LifeToken& Life() const { return life_; }

private:
    LifeToken life_ = std::make_shared<const int>(0);
};

}  // namespace engine
