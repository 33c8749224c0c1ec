/*
 * Reapplies the forward axis every frame, so changes to `direction` take effect.
 */
#include "kit/FaceDirection.h"

#include "engine/scene/Transform.h"

namespace swingshot {

void FaceDirection::Update() {
    if (direction != engine::Vec3(0)) transform().SetForward(direction);
}

}  // namespace swingshot
