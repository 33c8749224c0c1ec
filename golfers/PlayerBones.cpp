/*
 * Stores a bone's physics body and passes it to the ragdoll blender above, but only when that
 * blender already lists this very transform among its bones.
 */
#include "golfers/PlayerBones.h"

#include "engine/anim/RagdollBlender.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void PlayerBones::SetBody(engine::RagdollBody* newBody) {
    body = newBody;
    if (auto* blender = GetComponentInParent<engine::RagdollBlender>()) {
        for (const auto& b : blender->bones()) {
            if (b.transform == &transform()) {
                blender->SetBody(transform(), newBody);
                break;
            }
        }
    }
}

}  // namespace swingshot
