#pragma once
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Material;
class Outline;
class TrailRenderer;
}  // namespace engine

namespace swingshot {

class GolfBall;

/// Draws the GolfBall on the same object: the ball in its golfer's colour, its outline while in
/// front, the flight trail and the marker in its colour.
class GolfBallView : public engine::Component {
public:
    static constexpr bool kDrawnOnly = true;
    /// Ball material, outline and trail. Set by the scene.
    std::shared_ptr<engine::Material> ballMaterial;
    std::shared_ptr<engine::Material> markerMaterial;
    engine::Outline* outline = nullptr;
    engine::TrailRenderer* trail = nullptr;

    void LateUpdate() override;
};

}  // namespace swingshot
