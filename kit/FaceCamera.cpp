/*
 * Aims its object at the main camera's current position each frame.
 */
#include "kit/FaceCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void FaceCamera::Update() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 own = transform().position();
    engine::Vec3 target = cam->transform().position();
    // With the object at 2 and the camera at 5 on an axis, the target becomes -1.
    if (reverseDirection) target = own + (own - target);
    if (samePosY) target.y = own.y;
    // A camera straight overhead with samePosY leaves no direction to look in.
    if (target != own) transform().LookAt(target);
}

}  // namespace swingshot
