/*
 * Each late update mirrors the sibling GreenArea's projector onto a disc, settling visibility
 * first and leaving size and colour untouched while it is hidden.
 */
#include "course/GreenAreaView.h"

#include "course/GreenArea.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void GreenAreaView::LateUpdate() {
    const GreenArea* area = GetComponent<GreenArea>();
    if (!area || !disc || !material) return;
    const bool visible = area->hasProjector && area->projectorEnabled && area->projectorSize > 0.01f;
    if (disc->activeSelf() != visible) disc->SetActive(visible);
    if (!visible) return;
    // Only x and z follow the projected size; y stays 1.
    disc->transform().SetLocalScale(engine::Vec3(area->projectorSize, 1, area->projectorSize));
    const engine::Color base = area->projectorColor;
    // A highlighted ring has its alpha at 0; it lights up instead of vanishing.
    material->SetColor(base.a < 0.5f ? engine::Lerp(base.WithAlpha(1), engine::Color::White(), 0.45f) : base);
}

}  // namespace swingshot
