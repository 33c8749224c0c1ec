#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

class Meter;
class MeterWindUp;
class PlayerController;
class SwipeTrace;

/// The local player's swipe shot: press, hold still or pull down to wind up (the power grows to
/// full in 1.5 s), then flick up; the shot leaves when the flick slows or the finger lifts,
/// provided the flick covered more than a tenth of the screen height. The flick's sideways drift
/// curves the ball. Input is read from 3 s after the scene starts.
class AimerInput : public engine::Component {
public:
    /// Pointer position of the previous frame, screen pixels.
    engine::Vec3 lastMousePos{0};
    /// Pointer position when the upward flick began.
    engine::Vec3 startSwipeUpMousePos{0};
    /// The upward flick is in progress.
    bool swipingUp = false;
    /// The local golfer. Scene data.
    PlayerController* playerController = nullptr;
    /// The swinging-arrow meter. Scene data, optional.
    Meter* meter = nullptr;
    /// The wind-up gauge. Scene data, optional.
    MeterWindUp* meterWindUp = nullptr;
    /// Input is read only when true.
    bool inputEnabled = false;
    /// Wind-up amount, 0.1 to 1 while winding.
    float windUpPercent = 0;
    /// Smoothed upward pointer speed (pixels per frame) at or above which the finger flicks.
    /// Scene data.
    float swipeUpThreshold = 8;
    /// Smoothed pointer movement per frame, pixels.
    engine::Vec3 averageSwipeVel{0};
    /// The finger trail. Scene data, optional.
    SwipeTrace* swipeTrace = nullptr;
    /// The wind-up is frozen.
    bool backSwingStopped = false;
    /// The shot velocity the wind-up has reached (m/s).
    engine::Vec3 shotVelBeforeSwipe{0};
    /// The finger has pulled back: the wind-up runs.
    bool hasSwipedBack = false;
    /// Hides the HUD's take-shot button. Scene data, optional.
    std::function<void()> hideTakeShotButton;

    /// Schedules EnableInput 3 s after the scene starts.
    void Start() override;
    void Update() override;

    void EnableInput() { inputEnabled = true; }
    /// Freezes the wind-up where it is.
    void StopBackSwing() { backSwingStopped = true; }
    void AllowBackswing() { backSwingStopped = false; }
    /// Enters the swinging-arrow meter (a take-shot control).
    void ShowMeter();

private:
    void HandleInput();
    void ReleaseTest(const engine::Vec3& pointer);
    void Swing(const engine::Vec3& pointer);
    void StopSwing();
    void StopAim();
    void DelayedShowMeter();
    void WindUpStep();
};

}  // namespace swingshot
