#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

/// Position, rotation and scale of a scene object within the hierarchy. Embedded in its
/// GameObject; world values are cached and recomputed when the object or an ancestor moves.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local pose, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    // World pose.
    Vec3 position() const;
    void SetPosition(const Vec3& p);
    Quat rotation() const;
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    /// World scale, ignoring any shear from rotated non-uniform parents.
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    /// Turns the object so its forward axis is `direction`.
    void SetForward(const Vec3& direction) { SetRotation(LookRotation(direction, Vec3(0, 1, 0))); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    /// Rotates so that forward points at `worldTarget`, keeping up close to `worldUp`.
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    void Translate(const Vec3& delta, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local pose.
    /// A null parent makes the object a root of its scene. Refuses cycles (logs an error).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct child with this name, or a path "a/b/c" of names; null when missing.
    Transform* Find(std::string_view path) const;
    Transform* root();
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    /// Changes whenever the world pose of this transform changes (its own or an ancestor's move).
    uint64_t worldVersion() const;
    /// The newest version handed out to any transform: unchanged while nothing anywhere moves.
    static uint64_t LatestVersion();
    /// Grows only when a write gave some transform a new value: unchanged while scripts keep
    /// writing the pose already held, so such a screen still counts as still.
    static uint64_t LatestChange();

    /// A system mirroring world poses (physics) watches the transforms it mirrors, so that it can
    /// tell whether any of them may have moved without looking at each. Every AddWatcher is
    /// matched by one RemoveWatcher.
    void AddWatcher();
    void RemoveWatcher();
    /// Watchers of transforms strictly below this one.
    uint32_t watchersBelow() const { return watchersInSubtree_ - watchers_; }
    /// The newest version of a write that moved a watched transform (itself or an ancestor
    /// written): unchanged while only unwatched parts of the scenes move.
    static uint64_t LatestWatchedVersion();

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty(bool changed = true);
    void MarkSubtreeDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    GameObject* owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Mat4 world_{1};
    mutable Quat worldRotation_{1, 0, 0, 0};
    // The inverse of world_, made when first asked for after world_ changed: a parent that stays
    // put serves its children's world-space writes (a body's pose every physics step) with it.
    mutable bool inverseStale_ = true;
    mutable Mat4 worldInverse_{1};
    uint64_t version_ = 1;
    uint32_t watchers_ = 0;
    /// Watchers of this transform and its descendants.
    uint32_t watchersInSubtree_ = 0;
};

}  // namespace engine
