/*
 * Derives an element's rectangle and its matrices from its anchors by recursing up through the
 * parents to the canvas. Nothing is stored, so layout changes take effect on the next call. An
 * element's own frame has its pivot at the origin, while a canvas has its lower-left corner there.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Stretch() {
    anchorMin = Vec2(0);
    anchorMax = Vec2(1);
    sizeDelta = Vec2(0);
    anchoredPosition = Vec2(0);
}

void RectTransform::Set(Vec2 aMin, Vec2 aMax, Vec2 position, Vec2 size, Vec2 p) {
    anchorMin = aMin;
    anchorMax = aMax;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = p;
}

Rect RectTransform::LocalRectIn(const Rect& parent, Vec2 aMin, Vec2 aMax, Vec2 sizeDelta, Vec2 pivot) {
    // With a parent 540 wide, anchors 0 to 1, sizeDelta -40 and pivot 0.5, the width is 500 and
    // the left edge lies at -250.
    const Vec2 size = (aMax - aMin) * parent.size + sizeDelta;
    return Rect{-pivot * size, size};
}

Vec2 RectTransform::PivotInParent(const Rect& parent, Vec2 aMin, Vec2 aMax, Vec2 anchoredPosition, Vec2 pivot) {
    // parent.min counts because a parent's frame starts at its pivot: 540 wide from -270, a centre
    // anchor lands at 0.
    const Vec2 anchorRef = parent.min + parent.size * (aMin + (aMax - aMin) * pivot);
    return anchorRef + anchoredPosition;
}

Canvas* RectTransform::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Rect RectTransform::ParentRect() const {
    if (GetComponent<Canvas>()) return Rect{};
    const Transform* p = transform().parent();
    if (!p) return Rect{};
    // The canvas is asked first, since its rectangle starts at 0 and not at a pivot.
    if (auto* c = p->gameObject().GetComponent<Canvas>()) return Rect{Vec2(0), c->size()};
    if (auto* r = p->gameObject().GetComponent<RectTransform>()) return r->rect();
    // Under a parent with no layout the anchors have nothing to stretch over, so the size is
    // sizeDelta alone.
    return Rect{};
}

Rect RectTransform::rect() const {
    if (auto* c = GetComponent<Canvas>()) return Rect{Vec2(0), c->size()};
    return LocalRectIn(ParentRect(), anchorMin, anchorMax, sizeDelta, pivot);
}

Mat4 RectTransform::LocalToCanvas() const {
    if (GetComponent<Canvas>()) return Mat4(1);
    const Transform* p = transform().parent();
    Mat4 parentToCanvas(1);
    if (p) {
        if (auto* r = p->gameObject().GetComponent<RectTransform>()) parentToCanvas = r->LocalToCanvas();
    }
    const Vec2 pos = PivotInParent(ParentRect(), anchorMin, anchorMax, anchoredPosition, pivot);
    const Transform& t = transform();
    // Read from the right: scale, then rotate about the pivot at the origin, then move the pivot
    // into place. The z scale stays 1 so that a flat local scale cannot make the matrix singular.
    Mat4 local = glm::translate(Mat4(1), Vec3(pos, 0)) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1), Vec3(t.localScale().x, t.localScale().y, 1));
    return parentToCanvas * local;
}

Mat4 RectTransform::LocalToScreen() const {
    const Canvas* c = canvas();
    const float s = c ? c->scaleFactor() : 1.0f;
    return glm::scale(Mat4(1), Vec3(s, s, 1)) * LocalToCanvas();
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const Mat4 m = LocalToScreen();
    // A zero scale collapses the rectangle: nothing can hit it.
    if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) return false;
    // Taking the point into the element's own frame lets a rotated rectangle be tested as an
    // upright one.
    const Vec4 local = glm::inverse(m) * Vec4(screen, 0, 1);
    return rect().Contains(Vec2(local));
}

}  // namespace engine
