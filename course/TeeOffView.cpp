/*
 * Copies the pad's current colour to its top's material, writing only on a difference.
 */
#include "course/TeeOffView.h"

#include "course/TeeOff.h"
#include "engine/render/Material.h"

namespace swingshot {

void TeeOffView::LateUpdate() {
    const TeeOff* pad = GetComponent<TeeOff>();
    if (pad && top && top->color() != pad->meshColor) top->SetColor(pad->meshColor);
}

}  // namespace swingshot
