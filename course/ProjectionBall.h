#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

class PhysicsProjector;

/// The simulated ball of a shot simulation: tells its projector about contacts and about the
/// terrain surface it touches down on.
class ProjectionBall : public engine::Component {
public:
    /// Set by the projector when it spawns the ball.
    PhysicsProjector* physicsProjector = nullptr;

    void Setup(PhysicsProjector* projector) { physicsProjector = projector; }
    /// Reports the contact, and on a terrain the surface at the ball's position.
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace swingshot
