/*
 * Projects the object's position to the screen each late update and switches its TextMesh off
 * while the HUD's shared callback claims that pixel. Without a callback or main camera the text
 * stays shown.
 */
#include "course/HiddenUnderHud.h"

#include <stdexcept>

#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

std::function<bool(const engine::Vec2&)> HiddenUnderHud::coveredByHud;

void HiddenUnderHud::Awake() {
    mesh_ = GetComponent<engine::TextMesh>();
    if (!mesh_) throw std::logic_error("HiddenUnderHud: '" + gameObject().name + "' has no TextMesh to hide");
}

void HiddenUnderHud::LateUpdate() {
    bool covered = false;
    if (coveredByHud) {
        if (const engine::Camera* camera = engine::Camera::main()) {
            const engine::Vec3 p = camera->WorldToScreenPoint(transform().position());
            // Depth must be positive for the callback to be asked.
            covered = p.z > 0 && coveredByHud(engine::Vec2(p.x, p.y));
        }
    }
    if (mesh_->enabled() == covered) mesh_->SetEnabled(!covered);
}

}  // namespace swingshot
