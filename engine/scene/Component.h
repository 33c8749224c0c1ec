#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// Base of every behaviour attached to a scene object. The engine calls the hooks below in its
/// frame order (see docs/engine.md); a component overrides only those it needs.
///
/// Lifecycle: Awake once when first active; OnEnable/OnDisable when it starts or stops taking part
/// (own flag and object active in hierarchy); Start once before its first Update; Update per frame;
/// FixedUpdate per physics step; LateUpdate after all Updates, routines and tweens; OnDestroy once
/// when it is really destroyed, at the end of the frame in which Destroy was called.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and its object active in hierarchy.
    bool isActiveAndEnabled() const;

    /// Liveness token for Ref<>; expires when the component is destroyed.
    const LifeToken& Life() const { return life_; }

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    /// Starts a timed routine owned by this component; it stops when the component is destroyed
    /// or its object deactivated. Not started (and logged) while the object is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    /// Calls `fn` after `delaySeconds` of game clock. Never cancelled once scheduled; skipped when
    /// the component has been destroyed by then. `name` appears in diagnostics only.
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> fn);

    // Hooks. Public so that engine modules can deliver them; game code never calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// Contact begun with another collider; delivered after the physics step.
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// Another collider entered or left one of this object's trigger volumes (or this object's
    /// collider entered or left a trigger); delivered after the physics step.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

private:
    friend class GameObject;
    friend class Engine;
    friend void Destroy(Component*);
    /// Components that became live before their Start, so the frame loop scans for Start only
    /// when one of them is waiting (process-wide: it only has to hold every candidate).
    static std::vector<Ref<Component>>& Unstarted();
    void BecameLive();
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // inside OnEnable..OnDisable
    bool destroyPending_ = false;
    bool dead_ = false;  // OnDestroy has run
    uint8_t hooks_ = 0;  // ComponentHook bits of its type
    LifeToken life_ = std::make_shared<const int>(0);
};

/// Destroys a component at the end of the current frame.
void Destroy(Component* component);

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
