#include "engine/render/Camera.h"

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"

namespace engine {

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Camera* c : Engine::Current().FindObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

Vec2 Camera::pixelSize() const {
    if (targetTexture) return Vec2(targetTexture->width(), targetTexture->height());
    return Vec2(Screen::width(), Screen::height());
}

float Camera::aspect() const {
    const Vec2 s = pixelSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    const Vec2 size = pixelSize();
    if (std::abs(clip.w) < 1e-8f) return Vec3(0, 0, view.z);
    const Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3((ndc * 0.5f + 0.5f) * size, view.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec2 size = pixelSize();
    const Vec2 ndc = Vec2(screen) / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    const Vec3 view(ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(view, 1));
}

}  // namespace engine
