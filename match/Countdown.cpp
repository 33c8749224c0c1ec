/*
 * Counts down on a label with a routine that wakes once per number. StartCountdown sets the state
 * and starts CountRoutine, which finishes either by reaching 0 or by handing over to
 * finalCountdown; both ways lead to EndCountdown, which calls the callback, activates enableObject
 * and hides the text. The label and its Pulse are optional.
 */
#include "match/Countdown.h"

#include "kit/HapticManager.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "kit/Pulse.h"

namespace swingshot {

void Countdown::StartCountdown(CountdownCallback callback) {
    ShowText();
    countdownCallback = std::move(callback);
    countingDown = true;
    count_ = startCount;
    ShowCount();
    PulseText();
    // A restart has to stop the earlier routine, or two of them would lower count_ together.
    StopRoutine(routine_);
    routine_ = StartRoutine(CountRoutine());
}

void Countdown::StopCountdown() {
    countingDown = false;
    countdownCallback = nullptr;
    StopRoutine(routine_);
    routine_ = 0;
    if (countdownText) countdownText->text.clear();
}

void Countdown::ShowText() {
    if (countdownText) countdownText->SetAlpha(1.0f);
}

void Countdown::HideText() {
    if (countdownText) countdownText->SetAlpha(0.0f);
}

void Countdown::PulseText() {
    if (Pulse* pulse = countdownText ? countdownText->GetComponent<Pulse>() : nullptr) pulse->SinglePulse();
}

void Countdown::ShowCount() {
    if (countdownText) countdownText->text = std::to_string(count_);
}

engine::Routine Countdown::CountRoutine() {
    count_ = startCount;
    for (;;) {
        if (count_ <= 0) {
            HideText();
            // Reaching 0 here means the final countdown never took over (it starts at or above
            // this count): end now, or the round would never finish.
            EndCountdown();
            co_return;
        }
        co_await engine::WaitSeconds(timeBetweenCount);
        // Counting from 10 with a final count of 3, this hands over once 4 has had its full time,
        // so the second label goes on at 3. A start at or below 3 never meets this test.
        if (finalCountdown && count_ == finalCountdown->startCount + 1) {
            finalCountdown->StartCountdown([this] { EndCountdown(); });
            HideText();
            co_return;
        }
        --count_;
        PulseText();
        // After 1 the text becomes 0, but the next pass hides it without waiting, so it isn't
        // seen.
        ShowCount();
        if (haptics) HapticManager::Light();
    }
}

void Countdown::EndCountdown() {
    // Copy: the callback may stop or restart this countdown.
    CountdownCallback callback = countdownCallback;
    if (callback) callback();
    if (enableObject) enableObject->SetActive(true);
    HideText();
}

}  // namespace swingshot
