#pragma once
#include "engine/anim/RagdollBody.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// Marks one ragdoll bone of a character. `body` is the physics body behind it (the golfer figure
/// gives every marker its BoneBody); the bone object lives on the layer "PlayerBones".
class PlayerBones : public engine::Component {
public:
    /// The bone's physics body; not owned. Set through SetBody.
    engine::RagdollBody* body = nullptr;
    /// The hips bone of the character (the root of the ragdoll).
    bool isHips = false;

    /// Gives the bone its physics body (or none) and tells the character's ragdoll blender, when
    /// there is one above, so that ragdolling drives it. Called when the figure is built.
    void SetBody(engine::RagdollBody* newBody);
};

}  // namespace swingshot
