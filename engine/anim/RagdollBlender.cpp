/*
 * Hands a character's bones from the animator to physics and back. SetRagdolled switches the
 * animator and the bodies and, on the way back, records the bone poses in saved_; LateUpdate then
 * mixes those with the pose found on the bones until the blend time is up. saved_ and bones_ are
 * matched by index, so Prune drops a destroyed bone from both.
 */
#include "engine/anim/RagdollBlender.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace engine {

// The checks run before anything is stored, so a throw leaves the list as it was. The root itself
// is accepted as a bone.
void RagdollBlender::AddBone(Transform& bone, RagdollBody* body, bool isHips) {
    if (&bone != &transform() && !bone.IsChildOf(transform())) {
        throw std::invalid_argument("RagdollBlender on '" + gameObject().name + "': bone '" +
                                    bone.gameObject().name + "' is not below it");
    }
    for (const auto& b : bones_) {
        if (b.transform == &bone) {
            throw std::invalid_argument("RagdollBlender on '" + gameObject().name + "': bone '" +
                                        bone.gameObject().name + "' is registered twice");
        }
        if (isHips && b.isHips) {
            throw std::invalid_argument("RagdollBlender on '" + gameObject().name +
                                        "': a second hips bone '" + bone.gameObject().name + "'");
        }
    }
    bones_.push_back(Bone{&bone, Ref<GameObject>(&bone.gameObject()), body, isHips});
    if (body) body->SetKinematic(!ragdolled_);
}

void RagdollBlender::SetBody(Transform& bone, RagdollBody* body) {
    for (auto& b : bones_) {
        if (b.transform != &bone) continue;
        // The body held before is dropped without a call, so it keeps whatever kinematic state it
        // had.
        b.body = body;
        if (body) body->SetKinematic(!ragdolled_);
        return;
    }
    throw std::invalid_argument("RagdollBlender on '" + gameObject().name + "': bone '" +
                                bone.gameObject().name + "' is not registered");
}

void RagdollBlender::RemoveBody(RagdollBody* body) {
    for (auto& b : bones_) {
        if (b.body == body) b.body = nullptr;
    }
}

Transform* RagdollBlender::hips() const {
    for (const auto& b : bones_) {
        if (b.isHips && b.object) return b.transform;
    }
    return nullptr;
}

Animator* RagdollBlender::FindAnimator() const {
    return GetComponent<Animator>();
}

void RagdollBlender::Prune() {
    const bool withSaved = saved_.size() == bones_.size();
    // Runs from the back so that an erase does not shift entries still to be visited.
    for (size_t i = bones_.size(); i-- > 0;) {
        if (bones_[i].object) continue;
        bones_.erase(bones_.begin() + static_cast<long>(i));
        if (withSaved) saved_.erase(saved_.begin() + static_cast<long>(i));
    }
}

void RagdollBlender::SetRagdolled(bool ragdolled) {
    if (ragdolled == ragdolled_) return;
    ragdolled_ = ragdolled;
    // Must precede the loops below, which use the bone pointers without checking object.
    Prune();
    Animator* animator = FindAnimator();
    if (ragdolled) {
        blendActive_ = false;
        if (animator) animator->SetEnabled(false);
        for (auto& b : bones_) {
            if (b.body) b.body->SetKinematic(false);
        }
        return;
    }
    // Taken before the root moves, so these are the world poses the ragdoll ended in.
    saved_.clear();
    for (auto& b : bones_) saved_.push_back(Saved{b.transform->position(), b.transform->rotation()});
    for (auto& b : bones_) {
        if (!b.body) continue;
        b.body->ResetVelocities();
        b.body->SetKinematic(true);
    }
    // Stand up where the body lies, not where the character fell from.
    if (Transform* h = hips()) {
        const Vec3 p = h->position();
        // Hips at (3, 0.4, 5) and a root at (1, 0, 1) put the root at (3, 0, 5).
        Vec3 root = transform().position();
        root.x = p.x;
        root.z = p.z;
        transform().SetPosition(root);
        // Moving the root dragged the bones along; put them back where the ragdoll left them.
        for (size_t i = 0; i < bones_.size(); ++i)
            bones_[i].transform->SetPositionAndRotation(saved_[i].position, saved_[i].rotation);
    }
    if (animator) animator->SetEnabled(true);
    blendElapsed_ = 0;
    // With no bones or no positive duration there is nothing to blend, and the animated pose shows
    // at once.
    blendActive_ = !bones_.empty() && blendSeconds > 0;
}

void RagdollBlender::LateUpdate() {
    if (!blendActive_) return;
    Prune();
    blendElapsed_ += Time::deltaTime();
    // With blendSeconds at 0.5 and 0.1 s elapsed, f is 0.2: a bone stands a fifth of the way from
    // its ragdoll pose to its animated one.
    const float f = Clamp01(blendElapsed_ / blendSeconds);
    if (f >= 1) {
        blendActive_ = false;
        return;
    }
    // All targets are read before any bone is written, because moving a parent also moves its
    // children.
    std::vector<Saved> target;
    target.reserve(bones_.size());
    for (auto& b : bones_) target.push_back(Saved{b.transform->position(), b.transform->rotation()});
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].transform->SetPositionAndRotation(
            saved_[i].position + (target[i].position - saved_[i].position) * f,
            Slerp(saved_[i].rotation, target[i].rotation, f));
    }
}

}  // namespace engine
