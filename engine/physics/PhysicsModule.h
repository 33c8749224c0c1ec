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

    void OnFixedStep(float dt) override;
    void OnSceneUnloading(Scene& scene) override;
    void OnObjectMovedToScene(GameObject& object, Scene& from) override;
};

}  // namespace engine
