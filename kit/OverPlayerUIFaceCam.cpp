/*
 * On every Update, aims the object at a point built from its own x and the main camera's y and z.
 */
#include "kit/OverPlayerUIFaceCam.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void OverPlayerUIFaceCam::Update() {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const engine::Vec3 own = transform().position();
    const engine::Vec3 c = cam->transform().position();
    engine::Vec3 target(own.x, c.y, c.z);
    if (reverseDirection) target = own + (own - target);
    // Coinciding points would give LookAt no direction.
    if (target != own) transform().LookAt(target);
}

}  // namespace swingshot
