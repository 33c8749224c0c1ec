#pragma once
#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

/// Called once when a countdown ends; no arguments, no result.
using CountdownCallback = std::function<void()>;

/// The on-screen round timer. Counts from `startCount` down to 1, one number every
/// `timeBetweenCount` game-clock seconds, then calls its callback; it may hand its last numbers to a
/// more prominent `finalCountdown`.
class Countdown : public engine::Component {
public:
    /// First number shown. Scene data.
    int startCount = 0;
    /// Game-clock seconds between two numbers. Scene data.
    float timeBetweenCount = 1.0f;
    /// Called once when the count ends; cleared by StopCountdown.
    CountdownCallback countdownCallback;
    /// Shows the current number; shown and hidden through its alpha. Scene data.
    engine::TextLabel* countdownText = nullptr;
    /// True from StartCountdown until StopCountdown.
    bool countingDown = false;
    /// Activated when the count ends, optional. Scene data.
    engine::GameObject* enableObject = nullptr;
    /// A second countdown that takes over the last numbers, optional. Scene data.
    Countdown* finalCountdown = nullptr;
    /// A light haptic pulse on every tick. Scene data.
    bool haptics = false;

    /// Shows `startCount` and starts counting; `callback` runs once at the end.
    void StartCountdown(CountdownCallback callback);
    /// Stops counting without calling the callback and empties the text.
    void StopCountdown();
    void ShowText();
    void HideText();
    bool IsCountingDown() const { return countingDown; }
    /// The number the count has reached (what the text shows while counting).
    int CurrentCount() const { return count_; }

private:
    engine::Routine CountRoutine();
    void EndCountdown();
    void ShowCount();
    /// A single pulse of the text when it carries a Pulse.
    void PulseText();

    int count_ = 0;
    engine::RoutineId routine_ = 0;
};

}  // namespace swingshot
