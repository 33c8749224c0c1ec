/*
 * Keeps a component's enabled flag and live state in step with its object, and hands timed work to
 * the current engine's routines. Going live before Start has run queues the component for Start.
 * Destroying only marks it and queues it with the engine.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"

namespace engine {

Component::~Component() = default;

std::vector<Ref<Component>>& Component::Unstarted() {
    static std::vector<Ref<Component>> list;
    return list;
}

void Component::BecameLive() {
    live_ = true;
    // Toggling a component off and on before its Start lists it twice, so an entry does not prove
    // that Start is still due.
    if (!started_) {
        Unstarted().emplace_back(this);
        gameObject_->waitsForStart_ = true;
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before Awake or on an inactive object only the flag changes; GameObject::ActivateComponent
    // reads it later.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (on && !live_) {
        BecameLive();
        OnEnable();
    } else if (!on && live_) {
        // Cleared before the hook, so disabling again from inside OnDisable cannot run it twice.
        live_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Error("StartRoutine: '" + gameObject_->name + "' is inactive; the routine does not run");
        return 0;
    }
    return Engine::Current().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
    if (id != 0) Engine::Current().routines().Stop(id);
}

void Component::StopAllRoutines() { Engine::Current().routines().StopAllOf(this); }

bool Component::IsRoutineRunning(RoutineId id) const { return id != 0 && Engine::Current().routines().IsRunning(id); }

void Component::Invoke(std::string_view name, float delaySeconds, std::function<void()> fn) {
    Engine::Current().routines().Schedule(this, std::string(name), delaySeconds, std::move(fn));
}

void Destroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    Engine::Current().QueueDestroy(*component);
}

}  // namespace engine
