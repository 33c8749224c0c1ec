#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

/// The per-frame hooks a component type overrides: the frame loop calls only those, so the many
/// components that only react to events cost nothing per frame.
enum ComponentHook : uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4 };

// A type inherits a hook when naming it gives the base's member. An override that cannot be
// named from here (private or protected) counts as overridden, which only costs a call.
template <typename T>
concept InheritsUpdate = std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <typename T>
concept InheritsFixedUpdate = std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
template <typename T>
concept InheritsLateUpdate = std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

template <typename T>
constexpr uint8_t OverriddenHooks() {
    return (InheritsUpdate<T> ? 0 : kHookUpdate) | (InheritsFixedUpdate<T> ? 0 : kHookFixedUpdate) |
           (InheritsLateUpdate<T> ? 0 : kHookLateUpdate);
}

/// A component type that only turns game state into what is drawn (a view: colours, labels,
/// bending grass, trails) declares `static constexpr bool kDrawnOnly = true;`. When nothing is
/// drawn (EngineConfig::headless) its Update, FixedUpdate and LateUpdate are never called; its
/// other hooks run as always. Game state must not depend on what such a component does.
template <typename T>
concept DrawnOnly = requires { requires T::kDrawnOnly; };

/// A scene object: name, tag, layer, active flag, a transform and components. Created through a
/// Scene (or Instantiate) and owned by it; destroyed at the end of the frame by Destroy().
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    /// Physics/render layer index 0..31 (see Layers).
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object and so its subtree; components get OnEnable/OnDisable,
    /// and routines of components that stop being active are stopped.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool destroyPending() const { return destroyPending_; }

    const LifeToken& Life() const { return life_; }

    /// Adds a component. Awake and OnEnable run at once when the object is active in hierarchy.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), OverriddenHooks<T>(), DrawnOnly<T>);
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPending(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentPending(c.get())) out.push_back(t);
        }
        return out;
    }
    /// Searches this object, then its descendants depth-first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children()) {
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    /// Searches this object, then its ancestors.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend void Destroy(GameObject*);
    friend void Destroy(Component*);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : transform_.children()) child->gameObject().CollectInChildren(out, includeInactive);
    }

    static bool ComponentPending(const Component* c);
    void Attach(std::unique_ptr<Component> c, uint8_t hooks, bool drawnOnly);
    void OnParentChanged();
    void RefreshActive(bool parentActive);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    int RootSiblingIndex() const;
    void SetRootSiblingIndex(int index);
    void MarkDestroyPending();

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool waitsForStart_ = false;  // a component became live without having started
    uint8_t hooks_ = 0;  // union of the components' hooks, never cleared
    LifeToken life_ = std::make_shared<const int>(0);
};

/// Destroys an object and its subtree at the end of the current frame.
void Destroy(GameObject* object);

}  // namespace engine

#include "engine/scene/Component.h"
