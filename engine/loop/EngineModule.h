#pragma once

namespace engine {

class GameObject;
class Scene;

/// An engine subsystem (physics, rendering, audio, network) plugged into the frame loop.
/// Every hook does nothing by default. Modules run in the order they were added.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// After FixedUpdate of every component, once per physics step; `dt` is the step length.
    virtual void OnFixedStep(float /*dt*/) {}
    /// At the start of a frame, before Start and the physics steps (input and network polling).
    virtual void OnFrameBegin() {}
    /// After LateUpdate: draw the frame.
    virtual void OnRender() {}
    /// A scene is about to be destroyed (its objects still exist).
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    /// `object` now belongs to another scene (re-parented across scenes or kept across loads);
    /// called once per moved object, parents before children.
    virtual void OnObjectMovedToScene(GameObject& /*object*/, Scene& /*from*/) {}
};

}  // namespace engine
