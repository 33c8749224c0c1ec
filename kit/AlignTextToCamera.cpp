/*
 * Turns text about the vertical axis only, since the target is brought to the text's own height.
 */
#include "kit/AlignTextToCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void AlignTextToCamera::Update() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Transform& c = cam->transform();
    const engine::Vec3 up = c.rotation() * engine::Vec3(0, 1, 0);
    // The up term leaves a horizontal direction even when the camera looks straight down.
    engine::Vec3 target = c.position() - c.forward() * 100.0f - up * 100.0f;
    const engine::Vec3 own = transform().position();
    target.y = own.y;
    // LookAt needs two distinct points.
    if (target != own) transform().LookAt(target);
}

}  // namespace swingshot
