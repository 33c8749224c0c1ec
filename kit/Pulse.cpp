/*
 * Scales an object along a curve, one step per frame, in routines the engine resumes. The public
 * methods check the frame count, stop the earlier run of their own kind and keep the new routine's
 * id. The endless, single and fading pulses have separate ids, so restarting one leaves the others
 * alone.
 */
#include "kit/Pulse.h"

#include <stdexcept>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace swingshot {

void Pulse::OnEnable() {
    if (startPulsingOnEnable) StartPulsing();
    else if (singlePulseOnEnable) SinglePulse();
}

// Step divides by the frame count, so each starter calls this before it stops or starts a routine.
void Pulse::CheckFrames() const {
    if (frames <= 0) {
        throw std::logic_error("Pulse on '" + gameObject().name + "': frames must be positive, not " + std::to_string(frames));
    }
}

void Pulse::Step(int i) {
    transform().SetLocalScale(engine::Vec3(pulseCurve.Evaluate(static_cast<float>(i) / static_cast<float>(frames))));
}

void Pulse::StartPulsing() {
    CheckFrames();
    StopRoutine(endless_);
    endless_ = StartRoutine(EndlessRoutine());
}

void Pulse::StopPulsing() {
    StopRoutine(endless_);
    endless_ = 0;
}

void Pulse::SinglePulse() {
    CheckFrames();
    StopRoutine(single_);
    single_ = StartRoutine(SingleRoutine(false));
}

void Pulse::SinglePulseAndFade() {
    CheckFrames();
    if (!GetComponent<engine::CanvasGroup>()) {
        throw std::logic_error("Pulse on '" + gameObject().name + "': fading needs a CanvasGroup on the object");
    }
    StopRoutine(fade_);
    fade_ = StartRoutine(SingleRoutine(true));
}

engine::Routine Pulse::EndlessRoutine() {
    // An endless pulse is ambient: it holds while a screen left alone rests.
    const engine::AmbientRest& rest = engine::Engine::Current().ambientRest();
    // A cycle takes frames + 1 steps, so both ends of the curve are shown: with 4 frames, i runs
    // 0, 1, 2, 3, 4 and then 0 again.
    for (int i = 0;; i = i < frames ? i + 1 : 0) {
        while (rest.resting()) co_await engine::WaitFrame();
        Step(i);
        co_await engine::WaitFrame();
    }
}

engine::Routine Pulse::SingleRoutine(bool fade) {
    // Rounded down, so the fade's divisor, frames - half, stays above zero even for 1 frame. With
    // 5 frames half is 2, and alpha is 2/3, 1/3 and 0 at steps 3, 4 and 5.
    const int half = static_cast<int>(static_cast<float>(frames) * 0.5f);
    for (int i = 0; i <= frames; ++i) {
        Step(i);
        if (fade && i > half) {
            if (auto* group = GetComponent<engine::CanvasGroup>()) {
                group->alpha = 1.0f - static_cast<float>(i - half) / static_cast<float>(frames - half);
            }
        }
        // There is no wait after the last step, so the object is switched off in the frame that
        // shows it.
        if (i < frames) co_await engine::WaitFrame();
    }
    // The scheduler lets a routine stop itself: this one ends with its object.
    if (disableAfterSinglePulse) gameObject().SetActive(false);
}

}  // namespace swingshot
