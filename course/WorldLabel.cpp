#include "course/WorldLabel.h"

#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

std::function<bool(const engine::Vec2&)> WorldLabel::coveredByHud;

void WorldLabel::LateUpdate() {
    const engine::TextLabel* label = GetComponent<engine::TextLabel>();
    if (!label || !mesh) return;
    mesh->text = label->text;
    mesh->color = label->color;
    mesh->outlineColor = label->outlineColor;
    bool covered = false;
    if (coveredByHud) {
        if (const engine::Camera* camera = engine::Camera::main()) {
            const engine::Vec3 p = camera->WorldToScreenPoint(transform().position());
            covered = p.z > 0 && coveredByHud(engine::Vec2(p.x, p.y));
        }
    }
    if (mesh->enabled() == covered) mesh->SetEnabled(!covered);
}

}  // namespace swingshot
