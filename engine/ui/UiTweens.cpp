/*
 * Builds each UI tween from a getter and a setter on one component field. The lambdas hold the
 * component by reference, so they depend on its life token to stop the tween before the reference
 * dangles. The component's address serves as the target id for killing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine::Tweens {

TweenHandle AnchorMove(RectTransform& r, Vec2 end, float d) {
    return Vector2(r.Life(), &r, [&r] { return r.anchoredPosition; }, [&r](Vec2 v) { r.anchoredPosition = v; }, end, d);
}

TweenHandle AnchorMoveX(RectTransform& r, float endX, float d) {
    // Only x is written, so a tween of y can run on the same element at the same time.
    return Float(r.Life(), &r, [&r] { return r.anchoredPosition.x; }, [&r](float v) { r.anchoredPosition.x = v; }, endX,
                 d);
}

TweenHandle AnchorMoveY(RectTransform& r, float endY, float d) {
    return Float(r.Life(), &r, [&r] { return r.anchoredPosition.y; }, [&r](float v) { r.anchoredPosition.y = v; }, endY,
                 d);
}

TweenHandle Fade(CanvasGroup& g, float end, float d) {
    return Float(g.Life(), &g, [&g] { return g.alpha; }, [&g](float v) { g.alpha = v; }, end, d);
}

TweenHandle Fade(Image& i, float end, float d) {
    return Float(i.Life(), &i, [&i] { return i.color.a; }, [&i](float v) { i.color.a = v; }, end, d);
}

TweenHandle Fade(TextLabel& t, float end, float d) {
    // The start value is the text's alpha, and the setter writes it to the outline too: with text
    // at 1 and outline at 0.5, the outline joins the text's value at the first step.
    return Float(t.Life(), &t, [&t] { return t.color.a; }, [&t](float v) { t.SetAlpha(v); }, end, d);
}

TweenHandle Tint(Image& i, Color end, float d) {
    return ColorTo(i.Life(), &i, [&i] { return i.color; }, [&i](Color c) { i.color = c; }, end, d);
}

TweenHandle Tint(TextLabel& t, Color end, float d) {
    // Leaves the outline alone, its alpha included.
    return ColorTo(t.Life(), &t, [&t] { return t.color; }, [&t](Color c) { t.color = c; }, end, d);
}

TweenHandle Fill(Image& i, float end, float d) {
    // An ease that overshoots may pass 1.1 here, which is stored as 1.
    return Float(i.Life(), &i, [&i] { return i.fillAmount; }, [&i](float v) { i.fillAmount = Clamp01(v); }, end, d);
}

}  // namespace engine::Tweens
