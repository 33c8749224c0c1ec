/*
 * Mirrors a label's text, colour and outline onto a text mesh late in the frame, skipping when
 * either is absent.
 */
#include "course/WorldLabel.h"

#include "engine/render/TextMesh.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

void WorldLabel::LateUpdate() {
    const engine::TextLabel* label = GetComponent<engine::TextLabel>();
    if (!label || !mesh) return;
    mesh->text = label->text;
    mesh->color = label->color;
    mesh->outlineColor = label->outlineColor;
}

}  // namespace swingshot
