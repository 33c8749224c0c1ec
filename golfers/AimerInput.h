#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/input/PointerSample.h"
#include "engine/scene/Component.h"

namespace swingshot {

class GestureHint;
class Meter;
class MeterWindUp;
class PlayerController;
class SwipeTrace;

/// The local player's swipe shot: press, hold still or pull down to wind up, then flick up; the
/// shot leaves when the flick slows or the finger lifts, provided the flick covered more than a
/// tenth of the screen height. The flick's sideways drift curves the ball.
///
/// The gesture is read from the pointer's time-stamped events, not from one position a frame:
/// every movement between two frames counts, the flick is measured from where the finger
/// started rising, and the power is what the wind-up had reached when the flick began (it grows
/// with the time held and with the pull-back). The same finger movement therefore gives the same
/// shot at 5 or at 60 frames a second. A gesture that takes no shot says why on the hint.
/// Input is read from 3 s after the scene starts.
class AimerInput : public engine::Component {
public:
    /// Pointer position of the previous event, screen pixels.
    engine::Vec3 lastMousePos{0};
    /// Pointer position where the upward flick began.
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
    /// Wind-up amount, 0 to 1.
    float windUpPercent = 0;
    /// Smoothed upward pointer speed, pixels per second, at or above which the finger flicks.
    /// Scene data.
    float swipeUpThreshold = 480;
    /// Smoothed pointer velocity, pixels per second.
    engine::Vec3 averageSwipeVel{0};
    /// The finger trail. Scene data, optional.
    SwipeTrace* swipeTrace = nullptr;
    /// The wind-up is frozen.
    bool backSwingStopped = false;
    /// The shot velocity the wind-up has reached (m/s).
    engine::Vec3 shotVelBeforeSwipe{0};
    /// The finger is down and winding up.
    bool hasSwipedBack = false;
    /// Hides the HUD's take-shot button. Scene data, optional.
    std::function<void()> hideTakeShotButton;
    /// Says why a gesture took no shot. Scene data, optional.
    GestureHint* gestureHint = nullptr;
    /// Wind-up gained per second of holding. Scene data.
    float windUpPerSecond = 0.6f;
    /// A pull-back of this fraction of the screen height adds a full wind-up. Scene data.
    float pullBackForFullWindUp = 0.4f;

    /// Schedules EnableInput 3 s after the scene starts.
    void Start() override;
    void Update() override;

    void EnableInput() { inputEnabled = true; }
    /// Freezes the wind-up where it is.
    void StopBackSwing() { backSwingStopped = true; }
    void AllowBackswing() { backSwingStopped = false; }
    /// Enters the swinging-arrow meter (a take-shot control).
    void ShowMeter();

    /// The hints a rejected gesture shows.
    static constexpr const char* kHintHoldAndFlick = "hold, then flick up";
    static constexpr const char* kHintFlickFaster = "flick up faster";
    static constexpr const char* kHintFlickFurther = "flick further up";
    static constexpr const char* kHintWindUp = "hold to wind up";

private:
    void HandleInput();
    void Press(const engine::PointerSample& s);
    void Move(const engine::PointerSample& s);
    void Release(const engine::PointerSample& s);
    void BeginFlick(const engine::PointerSample& s);
    void ReleaseTest(const engine::Vec3& pointer);
    void Swing(const engine::Vec3& pointer);
    void StopSwing(const char* why = nullptr);
    void StopAim();
    void DelayedShowMeter();
    void WindUpStep(double now);
    float WindUpAt(double time) const;
    void ApplyWindUp(float percent);
    bool Aiming() const;

    double pressTime_ = 0;
    double lastSampleTime_ = 0;
    float pressY_ = 0;
    float lowestY_ = 0;
    // Where and when the current upward run began (the last event that did not rise), and the
    // time of its first rising event (negative before it).
    engine::Vec3 riseStart_{0};
    double riseStartTime_ = 0;
    double firstRiseTime_ = -1;
    bool down_ = false;
};

}  // namespace swingshot
