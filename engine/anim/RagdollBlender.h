#pragma once
#include <vector>

#include "engine/anim/RagdollBody.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Animator;
class Transform;

/// Switches a character between animated and ragdolled. Put it on the character's root next to
/// its Animator and register the ragdoll bones (parents before children).
///
/// Ragdolled: the animator is off and every bone body is simulated. Back to animated: the bodies
/// turn kinematic, the animator is on again, the character root moves under the hips (keeping its
/// height and rotation) and, over `blendSeconds`, each bone's world pose slides from where the
/// ragdoll left it to the animated pose (in LateUpdate, after the animator has posed the bones).
class RagdollBlender : public Component {
public:
    /// One registered bone.
    struct Bone {
        Transform* transform = nullptr;
        /// The bone's object; a bone destroyed after registration is skipped.
        Ref<GameObject> object;
        /// Null when no physics body backs this bone.
        RagdollBody* body = nullptr;
        bool isHips = false;
    };

    /// Seconds of game clock to blend from the ragdoll back to the animation.
    float blendSeconds = 0.5f;

    /// Registers a bone below this object; `body` may be null and must outlive the blender's use
    /// of it (RemoveBody before destroying it). At most one hips bone.
    void AddBone(Transform& bone, RagdollBody* body, bool isHips = false);
    /// Gives a registered bone its body (or none); the body takes the blender's current state.
    /// Throws std::invalid_argument for a bone that is not registered.
    void SetBody(Transform& bone, RagdollBody* body);
    /// Forgets the body of a bone (the bone stays, bodiless).
    void RemoveBody(RagdollBody* body);
    /// The registered bones (a destroyed bone stays listed, with an empty `object`, until the
    /// next switch or blend step).
    const std::vector<Bone>& bones() const { return bones_; }
    /// The hips bone, null when none was registered.
    Transform* hips() const;

    /// Whether the character is ragdolled.
    bool ragdolled() const { return ragdolled_; }
    /// Enters or leaves the ragdolled state (see the class comment); no-op when unchanged.
    void SetRagdolled(bool ragdolled);
    /// Whether the character is still blending from the ragdoll back to the animation.
    bool blending() const { return blendElapsed_ < blendSeconds && blendActive_; }

    void LateUpdate() override;

private:
    struct Saved {
        Vec3 position{0};
        Quat rotation{1, 0, 0, 0};
    };
    Animator* FindAnimator() const;
    // Forgets bones whose objects were destroyed.
    void Prune();

    std::vector<Bone> bones_;
    std::vector<Saved> saved_;
    bool ragdolled_ = false;
    bool blendActive_ = false;
    float blendElapsed_ = 0;
};

}  // namespace engine
