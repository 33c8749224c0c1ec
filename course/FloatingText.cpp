/*
 * Runs one floating text from pop-in to removal. Show starts two independent animations, a routine
 * for scale and a tween sequence for movement; both use the same duration, and the routine ends
 * the object's life.
 */
#include "course/FloatingText.h"

#include <stdexcept>

#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"

namespace swingshot {

void FloatingText::Awake() { transform().SetLocalScale(engine::Vec3(0)); }

void FloatingText::Show(const std::string& label, const engine::Vec3& s, const engine::Color& color,
                        const engine::Color& outlineColor, const engine::Vec3& moveTo, float seconds) {
    // Written as a negation so that NaN is rejected too; the duration is later used as a divisor.
    if (!(seconds > 0)) throw std::invalid_argument("FloatingText: the duration must be positive");
    if (text) {
        text->text = label;
        text->color = color;
        text->outlineColor = outlineColor;
    }
    duration = seconds;
    scale = s;
    StartRoutine(ScaleRoutine());
    auto sequence = engine::Tweens::NewSequence();
    // With a 2 s duration the text rests for 0.4 s, then moves for 1.6 s.
    sequence->AppendInterval(0.2f * duration);
    engine::TweenHandle move = engine::Tweens::Move(transform(), moveTo, 0.8f * duration);
    move->SetEase(engine::Ease::InSine);
    sequence->Append(move);
}

void FloatingText::SetSortingOrder(int order) {
    if (text) text->sortingOrder = order;
}

engine::Routine FloatingText::ScaleRoutine() {
    const float start = engine::Time::time();
    for (;;) {
        const float e = engine::Time::time() - start;
        if (e > duration) {
            engine::Destroy(&gameObject());
            co_return;
        }
        // The scale field is read anew each frame, so SetScale takes effect while the text is
        // showing.
        transform().SetLocalScale(scaleCurve.Evaluate(e / duration) * scale);
        co_await engine::WaitFrame();
    }
}

}  // namespace swingshot
