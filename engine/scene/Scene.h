#pragma once
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

/// Per-scene state an engine module keeps (the physics world, say). Destroyed with the scene,
/// after its objects.
class SceneService {
public:
    virtual ~SceneService() = default;
};

/// A loaded scene: a named set of scene objects. Owns its objects.
class Scene {
public:
    Scene(std::string name, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }

    /// Creates an active object at the root of this scene.
    GameObject& CreateObject(std::string name);
    /// Creates an object as a child of `parent` (which must belong to this scene), at its local origin.
    GameObject& CreateObject(std::string name, Transform& parent);

    /// Root objects in sibling order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    /// First object with this name, searched depth-first from the roots (active or not).
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : roots_) {
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : roots_) {
            for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
        return out;
    }

    /// Every object in creation order (for the engine's per-frame passes).
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    template <typename T>
    T* GetService() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <typename T>
    T& SetService(std::unique_ptr<T> service) {
        T& ref = *service;
        services_[typeid(T)] = std::move(service);
        return ref;
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;

    void AddRoot(GameObject* o);
    void RemoveRoot(GameObject* o);
    /// Moves ownership of `o` (and its subtree) to `target`.
    void MoveTo(GameObject* o, Scene& target);
    /// Deletes objects whose destruction is due (end of frame).
    void DeleteDestroyed();
    void DestroyAllNow();
    /// The objects, in scene order, that have a component overriding `hookBit`; rebuilt after the
    /// object list or an object's hooks changed.
    const std::vector<GameObject*>& ObjectsWithHook(uint8_t hookBit);
    void ObjectsChanged() { ++objectsVersion_; }

    std::string name_;
    int handle_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    uint64_t objectsVersion_ = 1;
    bool hasDoomed_ = false;  // an object was marked for destruction since the last delete
    struct HookList {
        uint64_t version = 0;
        std::vector<GameObject*> objects;
    };
    HookList hookLists_[3];  // Update, FixedUpdate, LateUpdate
    std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
};

}  // namespace engine
