#pragma once
#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// A scale pulse driven by a curve, one step per frame: endless, once, or once while fading out
/// (through the object's CanvasGroup). Used by the countdown, the combo meter and end screens.
class Pulse : public engine::Component {
public:
    /// Uniform scale over normalised time 0-1. Scene data.
    engine::AnimationCurve pulseCurve;
    /// Frames per pulse; must be positive. Scene data.
    int frames = 0;
    /// Scene data: an endless pulse on enable.
    bool startPulsingOnEnable = false;
    /// Scene data: a single pulse on enable (when not pulsing endlessly).
    bool singlePulseOnEnable = false;
    /// Deactivates the object after a single pulse. Scene data.
    bool disableAfterSinglePulse = false;

    /// Starts what the scene asks for.
    void OnEnable() override;
    /// Restarts the endless pulse.
    void StartPulsing();
    /// Stops the endless pulse, leaving the scale where it is.
    void StopPulsing();
    /// Restarts a single pulse.
    void SinglePulse();
    /// Restarts a single pulse that fades the object's CanvasGroup out over its second half;
    /// throws std::logic_error when the object has no CanvasGroup.
    void SinglePulseAndFade();

private:
    engine::Routine EndlessRoutine();
    engine::Routine SingleRoutine(bool fade);
    void Step(int i);
    void CheckFrames() const;
    engine::RoutineId endless_ = 0;
    engine::RoutineId single_ = 0;
    engine::RoutineId fade_ = 0;
};

}  // namespace swingshot
