#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/loop/Engine.h"

namespace engine {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}

Scene::~Scene() { DestroyAllNow(); }

GameObject& Scene::CreateObject(std::string name) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    ObjectsChanged();
    GameObject& o = *objects_.back();
    roots_.push_back(&o);
    return o;
}

GameObject& Scene::CreateObject(std::string name, Transform& parent) {
    GameObject& o = CreateObject(std::move(name));
    o.transform().SetParent(&parent, false);
    return o;
}

void Scene::AddRoot(GameObject* o) {
    if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

void Scene::RemoveRoot(GameObject* o) { std::erase(roots_, o); }

void Scene::MoveTo(GameObject* o, Scene& target) {
    if (&target == this) return;
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
    if (it == objects_.end()) return;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    ObjectsChanged();
    target.ObjectsChanged();
    RemoveRoot(o);
    o->scene_ = &target;
    if (o->destroyPending_) target.hasDoomed_ = true;
    target.objects_.push_back(std::move(owned));
    if (!o->transform().parent()) target.roots_.push_back(o);
    if (Engine::HasCurrent()) {
        const auto& modules = Engine::Current().modules();
        for (size_t i = 0; i < modules.size(); ++i) modules[i]->OnObjectMovedToScene(*o, *this);
    }
    for (Transform* c : o->transform().children()) MoveTo(&c->gameObject(), target);
}

static GameObject* FindIn(GameObject* o, std::string_view name) {
    if (o->name == name) return o;
    for (Transform* c : o->transform().children()) {
        if (GameObject* f = FindIn(&c->gameObject(), name)) return f;
    }
    return nullptr;
}

GameObject* Scene::Find(std::string_view name) const {
    for (GameObject* r : roots_) {
        if (GameObject* f = FindIn(r, name)) return f;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_) {
        if (o->tag == tag && !o->destroyPending()) return o.get();
    }
    return nullptr;
}

void Scene::DeleteDestroyed() {
    // Runs every frame for every scene; most frames destroy nothing.
    if (!hasDoomed_) return;
    hasDoomed_ = false;
    // Detach doomed subtrees from surviving parents first, then delete.
    for (auto& o : objects_) {
        if (o->destroyPending_) {
            Transform* p = o->transform().parent();
            if (p && !p->gameObject().destroyPending_) {
                o->transform().DetachFromParent();
            }
        }
    }
    std::erase_if(roots_, [](GameObject* o) { return o->destroyPending_; });
    std::vector<std::unique_ptr<GameObject>> doomed;
    for (auto& o : objects_) {
        if (o->destroyPending_) doomed.push_back(std::move(o));
    }
    if (!doomed.empty()) {
        std::erase_if(objects_, [](auto& p) { return !p; });
        ObjectsChanged();
    }
    // Children before parents do not matter now: nothing points up from a doomed object any more
    // except into the same doomed set.
    for (auto& o : doomed) {
        o->transform().parent_ = nullptr;
        o->transform().children_.clear();
    }
    doomed.clear();
}

const std::vector<GameObject*>& Scene::ObjectsWithHook(uint8_t hookBit) {
    HookList& list = hookLists_[hookBit == kHookUpdate ? 0 : hookBit == kHookFixedUpdate ? 1 : 2];
    if (list.version != objectsVersion_) {
        list.objects.clear();
        for (auto& o : objects_) {
            if (o->hooks_ & hookBit) list.objects.push_back(o.get());
        }
        list.version = objectsVersion_;
    }
    return list.objects;
}

void Scene::DestroyAllNow() {
    // Every object's hooks run, also those of an object another hook destroyed a moment ago (its
    // queued destroy would come after the scene is gone); running them twice does nothing. By
    // index: a hook may create objects.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        o.MarkDestroyPending();
        if (Engine::HasCurrent()) Engine::Current().RunDestroyHooks(o);
    }
    DeleteDestroyed();
    roots_.clear();
    services_.clear();
}

}  // namespace engine
