/*
 * Stores each object's local pose and derives the world pose from it on demand. A write to the
 * local pose goes through MarkDirty, which issues a new version and flags the subtree; the next
 * world read recomputes through UpdateWorld, parents first. World-space setters convert into the
 * parent's space and store a local value. Three file-wide counters let other systems tell cheaply
 * whether anything was written, really changed, or moved a watched transform.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
uint64_t gLatestVersion = 1;
uint64_t gLatestChange = 1;
uint64_t gLatestWatchedVersion = 1;
uint64_t NextVersion() { return ++gLatestVersion; }
}  // namespace

uint64_t Transform::LatestVersion() { return gLatestVersion; }
uint64_t Transform::LatestChange() { return gLatestChange; }
uint64_t Transform::LatestWatchedVersion() { return gLatestWatchedVersion; }

// Adds one to the count of this transform and of each ancestor, so a write can tell from its own
// count whether it moves something watched. Watching a grandchild once gives grandchild, parent
// and root a count of 1 each.
void Transform::AddWatcher() {
    ++watchers_;
    for (Transform* t = this; t; t = t->parent_) ++t->watchersInSubtree_;
}

void Transform::RemoveWatcher() {
    --watchers_;
    for (Transform* t = this; t; t = t->parent_) --t->watchersInSubtree_;
}

void Transform::MarkDirty(bool changed) {
    // Every write counts for the physics sync (a write teleports a body, even to where it is);
    // only a new value counts as a change of the picture.
    if (changed) ++gLatestChange;
    // Versions come from one shared counter, so a new one is higher than that of every other
    // transform; worldVersion relies on this.
    version_ = NextVersion();
    // A write moves this transform's whole subtree.
    if (watchersInSubtree_ > 0) gLatestWatchedVersion = version_;
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    dirty_ = true;
    // A dirty transform's whole subtree is dirty already (a child is cleaned only after its
    // parent), so a bone chain written root to tip marks each bone once.
    for (Transform* c : children_) {
        if (!c->dirty_) c->MarkSubtreeDirty();
    }
}

uint64_t Transform::worldVersion() const {
    // Versions only grow, so the newest along the chain changes whenever this or an ancestor moves.
    uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

// Asking the parent for its matrix cleans the parent first, and so on up to the nearest clean
// ancestor. This keeps the rule MarkSubtreeDirty depends on: no clean transform sits below a dirty
// one.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    // Applied right to left: scale, then rotation, then translation.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    if (parent_) {
        world_ = parent_->localToWorldMatrix() * local;
        // Rotation is carried separately because world_ also contains scale; normalizing stops
        // rounding errors from building up down a long chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    inverseStale_ = true;
}

void Transform::SetLocalPosition(const Vec3& p) {
    const bool changed = p != localPosition_;
    localPosition_ = p;
    MarkDirty(changed);
}

void Transform::SetLocalRotation(const Quat& q) {
    // Normalized before the comparison, so a scaled copy of the held rotation does not count as a
    // change merely for its length.
    const Quat n = glm::normalize(q);
    const bool changed = n != localRotation_;
    localRotation_ = n;
    MarkDirty(changed);
}

void Transform::SetLocalScale(const Vec3& s) {
    const bool changed = s != localScale_;
    localScale_ = s;
    MarkDirty(changed);
}

const Mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    // Must come first, since it is what marks the inverse stale after a move.
    UpdateWorld();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world_);
        inverseStale_ = false;
    }
    return worldInverse_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& p) {
    // With an unrotated parent at (10, 0, 0) and scale 2, world (14, 0, 0) is stored as local (2,
    // 0, 0).
    SetLocalPosition(parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1)) : p);
}

Quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quat& q) { SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    // SetPosition then SetRotation as one write with one new version: every moving body's pose
    // comes through here after every physics step.
    const Vec3 local = parent_ ? Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1)) : p;
    const Quat n = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    const bool changed = local != localPosition_ || n != localRotation_;
    localPosition_ = local;
    localRotation_ = n;
    MarkDirty(changed);
}

// Multiplies the local scales component by component up to the root, uncached: (2, 1, 1) below (3,
// 3, 3) gives (6, 3, 3).
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    // Squared length, so a target closer than about 1e-6 units gives no usable direction and the
    // rotation is left alone.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = QuatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space space) {
    const Quat r = AngleAxis(degrees, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Translate(const Vec3& delta, Space space) {
    // A Self delta is rotated but not scaled: one unit forward is one world unit whatever the
    // object's scale.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name == head) {
            if (slash == std::string_view::npos) return c;
            // Names may repeat among siblings. For "a/b", when the first "a" has no "b", the
            // search goes on with the next "a".
            if (Transform* found = c->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Takes this subtree's watchers off every former ancestor, which needs parent_ still set. Nothing
// is marked dirty here; SetParent does that once the new parent is in place.
void Transform::DetachFromParent() {
    if (!parent_) return;
    for (Transform* p = parent_; p; p = p->parent_) p->watchersInSubtree_ -= watchersInSubtree_;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Transform::SetParent: '" + owner_->name + "' cannot become a child of its own descendant");
        return;
    }
    // Read before detaching, while the old parent chain still defines the world pose.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    for (Transform* p = parent_; p; p = p->parent_) p->watchersInSubtree_ += watchersInSubtree_;
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(wp, 1));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            const Vec3 ps = parent_->lossyScale();
            // World scale 6 under a parent of scale 2 becomes local 3; an axis on which the
            // parent's scale is 0 gets 0 instead of a division by zero.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the world pose is kept: the cached values came through the old parent, and
    // a fresh version keeps worldVersion() from falling when that parent had the newer one.
    MarkDirty();
    owner_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->RootSiblingIndex();
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        owner_->SetRootSiblingIndex(index);
        return;
    }
    auto& s = parent_->children_;
    std::erase(s, this);
    // The index counts places among the other siblings, as this one is already removed: moving A
    // to 1 in A, B, C gives B, A, C. Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// For a child, the clamp in SetSiblingIndex turns this oversized index into the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
