#pragma once
#include "engine/scene/Component.h"

namespace engine {
class PhysicsWorld;
class Scene;
}  // namespace engine

namespace swingshot {

/// Steps the match scene's physics by hand: 1.6 × the physics step length per physics step, so
/// the match's physics runs faster than its clock.
class PhysicsSim : public engine::Component {
public:
    /// The match scene, and its physics world; taken before the first frame.
    engine::Scene* mainScene = nullptr;
    engine::PhysicsWorld* mainPhysicsScene = nullptr;
    /// Simulated seconds per second of physics step, shared with the shot simulation.
    static float timeScale;

    /// Switches automatic stepping off and remembers the scene's world.
    void Start() override;
    /// Steps the world by the step length × timeScale.
    void FixedUpdate() override;
};

}  // namespace swingshot
