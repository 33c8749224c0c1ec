#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

/// A reusable object tree (the game's "object templates"). The tree is described once by its
/// build function, which creates the objects and wires their components; every Instantiate runs
/// it into a scene, so that copies never share state and references inside a copy point into
/// the copy. Cheap to copy; the build function must be pure apart from the scene it builds into.
class ObjectTemplate {
public:
    using BuildFn = std::function<GameObject&(Scene&)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, BuildFn build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(build_); }

    /// A copy at the root of `scene`.
    GameObject& Instantiate(Scene& scene) const;
    /// A copy at a world pose, optionally parented (keeping that world pose).
    GameObject& Instantiate(Scene& scene, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) const;
    /// A copy under `parent`, at its local origin (the template's own local pose is kept).
    GameObject& Instantiate(Transform& parent) const;

private:
    std::string name_;
    BuildFn build_;
};

}  // namespace engine
