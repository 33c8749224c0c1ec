/*
 * Attaches components and carries active state down the transform tree, turning changes of
 * activeInHierarchy_ into component hooks. SetActive and OnParentChanged both end in
 * RefreshActive, which updates this object's components and then recurses into the children.
 * Destroying marks the subtree at once and queues the top object; Scene::DeleteDestroyed later
 * removes what is marked.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/LookChange.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ComponentPending(const Component* c) { return c->destroyPending_; }

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t hooks, bool drawnOnly) {
    if (drawnOnly && Engine::HasCurrent() && Engine::Current().headless()) hooks = 0;
    c->gameObject_ = this;
    c->hooks_ = hooks;
    // Only a new bit makes the scene rebuild its hook lists: hooks_ 1 with a component of 4
    // becomes 5, and a further component of 1 changes nothing.
    if ((hooks_ | hooks) != hooks_) {
        hooks_ |= hooks;
        scene_->ObjectsChanged();
    }
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (Engine::HasCurrent() && Engine::Current().activationDeferred()) {
        Engine::Current().DeferActivation(*this);
        return;
    }
    if (activeInHierarchy_) ActivateComponent(ref);
}

void GameObject::ActivateComponent(Component& c) {
    if (c.destroyPending_) return;
    if (!c.awoken_) {
        // Set before the call, so that re-entering from Awake cannot run it a second time.
        c.awoken_ = true;
        c.Awake();
        // Awake may have deactivated the object or disabled the component.
        if (!activeInHierarchy_ || c.destroyPending_) return;
    }
    // Awake may already have made the component live through SetEnabled; the live_ test then
    // prevents a second OnEnable.
    if (c.enabled_ && !c.live_) {
        c.BecameLive();
        c.OnEnable();
    }
}

void GameObject::DeactivateComponent(Component& c) {
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        // Stored before the hooks run, so they already see the new state.
        activeInHierarchy_ = now;
        // Index loop: hooks may add components.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now) {
                ActivateComponent(c);
            } else {
                DeactivateComponent(c);
                if (Engine::HasCurrent()) Engine::Current().routines().StopAllOf(&c);
            }
        }
    }
    for (size_t i = 0; i < transform_.children().size(); ++i) {
        transform_.children()[i]->gameObject().RefreshActive(activeInHierarchy_);
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    LookChange::Count();
    Transform* p = transform_.parent();
    RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_.parent();
    // MoveTo takes the object out of the old scene's roots and changes scene_, so the root calls
    // below act on the new scene.
    if (p && &p->gameObject().scene() != scene_) scene_->MoveTo(this, p->gameObject().scene());
    if (p) scene_->RemoveRoot(this);
    else scene_->AddRoot(this);
    RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

int GameObject::RootSiblingIndex() const {
    const auto& r = scene_->roots_;
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void GameObject::SetRootSiblingIndex(int index) {
    auto& r = scene_->roots_;
    std::erase(r, this);
    // Clamped after the erase: with three roots and index 9, two remain, the index becomes 2 and
    // the object goes last.
    index = std::clamp(index, 0, static_cast<int>(r.size()));
    r.insert(r.begin() + index, this);
}

void GameObject::MarkDestroyPending() {
    if (destroyPending_) return;
    destroyPending_ = true;
    // Without this flag DeleteDestroyed returns early and the marked objects stay.
    scene_->hasDoomed_ = true;
    for (Transform* c : transform_.children()) c->gameObject().MarkDestroyPending();
}

void Destroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->MarkDestroyPending();
    Engine::Current().QueueDestroy(*object);
}

}  // namespace engine
