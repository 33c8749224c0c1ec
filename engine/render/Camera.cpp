/*
 * Turns a camera's settings and transform into matrices, converts points between world and pixels,
 * and finds the main camera. Construction and destruction keep one shared list of live cameras,
 * which main() filters by active state, tag and loaded scene; the slower scene search runs just
 * when two cameras qualify. Both point conversions work in a view space that looks along +z, so
 * one undoes the other for points in front of the camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Camera::Camera() { Live().push_back(this); }

Camera::~Camera() { std::erase(Live(), this); }

std::vector<Camera*>& Camera::Live() {
    // Built on first use, so a camera constructed during static initialisation already finds its
    // list.
    static std::vector<Camera*> cameras;
    return cameras;
}

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    const std::vector<Scene*> loaded = Engine::Current().scenes().loadedScenes();
    auto isMain = [&](const Camera* c) {
        return c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera") &&
               std::find(loaded.begin(), loaded.end(), &c->gameObject().scene()) != loaded.end();
    };
    Camera* found = nullptr;
    for (Camera* c : Live()) {
        if (!isMain(c)) continue;
        if (found) {
            // Several main cameras: the first in scene and hierarchy order wins, as the scene
            // walk finds it.
            for (Camera* first : Engine::Current().FindObjectsOfType<Camera>()) {
                if (isMain(first)) return first;
            }
        }
        found = c;
    }
    return found;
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
    // The object's scale is left out, so a scaled parent does not stretch the view.
    return glm::inverse(glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation()));
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    const Vec2 size = pixelSize();
    // A point in the camera's own plane has w = 0 and no place on screen; it gets pixel (0, 0).
    if (std::abs(clip.w) < 1e-8f) return Vec3(0, 0, view.z);
    const Vec2 ndc = Vec2(clip) / clip.w;
    return Vec3((ndc * 0.5f + 0.5f) * size, view.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec2 size = pixelSize();
    const Vec2 ndc = Vec2(screen) / size * 2.0f - 1.0f;
    const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // At 60 degrees tanHalf is about 0.577, so with z = 10 the top edge (ndc.y = 1) lies 5.77
    // above the axis.
    const Vec3 view(ndc.x * tanHalf * aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(view, 1));
}

}  // namespace engine
