#pragma once
#include "engine/loop/EngineModule.h"

namespace engine {

class Engine;
class GameObject;

/// Engine module that steps the physics worlds: after every component's FixedUpdate it steps
/// each loaded scene's world whose autoSimulation is on by the engine's step length. Installed
/// automatically by the first PhysicsWorld; Install makes it explicit.
class PhysicsModule final : public EngineModule {
public:
    /// The module of `engine`, added when missing.
    static PhysicsModule& Install(Engine& engine);

    /// Engine-wide switch of automatic stepping. Default true.
    bool autoSimulation = true;

    /// Steps the worlds that simulate automatically by `dt` seconds (the engine's step length).
    void OnFixedStep(float dt) override;
    /// The scene's world stops delivering callbacks: its objects are going away together.
    void OnSceneUnloading(Scene& scene) override;
    /// Moves the object's bodies, colliders and joints into the world of its new scene.
    void OnObjectMovedToScene(GameObject& object, Scene& from) override;
};

}  // namespace engine
