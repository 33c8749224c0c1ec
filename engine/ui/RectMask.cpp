/*
 * Gathers the screen boxes of the masks above an element into one clip area, which also decides
 * whether a point on the element can be seen.
 */
#include "engine/ui/RectMask.h"

#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void ScreenBox(const RectTransform& rect, Vec2& min, Vec2& max) {
    const Mat4 m = rect.LocalToScreen();
    const Rect r = rect.rect();
    const Vec2 corners[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
    // The box starts inside out, so the first corner sets both bounds.
    min = Vec2(std::numeric_limits<float>::max());
    max = Vec2(std::numeric_limits<float>::lowest());
    for (Vec2 c : corners) {
        const Vec2 p(m * Vec4(c, 0, 1));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}
}  // namespace

bool RectMask::ClipFor(const GameObject& object, Vec2& min, Vec2& max) {
    bool clipped = false;
    // Starting at the parent keeps a mask from clipping its own element.
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        auto* mask = o.GetComponent<RectMask>();
        auto* rect = o.GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !rect) continue;
        Vec2 boxMin, boxMax;
        ScreenBox(*rect, boxMin, boxMax);
        // The first mask sets the area and later ones can only shrink it.
        min = clipped ? glm::max(min, boxMin) : boxMin;
        max = clipped ? glm::min(max, boxMax) : boxMax;
        clipped = true;
    }
    // Boxes that do not overlap leave min beyond max: x ranges 0..100 and 150..200 give min 150
    // and max 100, so max is raised to 150 and the width is 0.
    if (clipped) max = glm::max(max, min);
    return clipped;
}

bool RectMask::Visible(const GameObject& object, Vec2 p) {
    Vec2 min, max;
    if (!ClipFor(object, min, max)) return true;
    return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
}

}  // namespace engine
