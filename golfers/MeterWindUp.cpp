/*
 * Shows the wind-up as an image fill and pops the gauge in and out by its scale. SetPercent writes
 * the stored value and the fill together, and Hide empties both before the shrink begins.
 */
#include "golfers/MeterWindUp.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace swingshot {

void MeterWindUp::Start() {
    if (fill) fill->fillAmount = 0;
    Hide();
}

void MeterWindUp::Show() { engine::Tweens::Scale(transform(), 1.0f, 0.2f)->SetEase(engine::Ease::OutBack); }

void MeterWindUp::Hide() {
    SetPercent(0);
    engine::Tweens::Scale(transform(), 0.0f, 0.1f);
}

void MeterWindUp::DelayedHide(float delay) { Invoke("Hide", delay, [this] { Hide(); }); }

void MeterWindUp::SetPercent(float p) {
    percent = p;
    if (fill) fill->fillAmount = p;
}

}  // namespace swingshot
