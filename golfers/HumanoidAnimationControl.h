#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

namespace swingshot {

class Skin;

/// Turns a golfer's shot cycle into animation commands: idle, the aim pose, the wind-up pose
/// held at a chosen point of the swing, and the swing itself.
class HumanoidAnimationControl : public engine::Component {
public:
    /// The golfer's character. Scene data.
    Skin* skin = nullptr;
    /// The last wind-up value.
    float windUpPercent = 0;

    /// Remembers the position.
    void OnEnable() override;

    /// "State" 0.
    void Idle();
    /// Trigger "GolfDriveIdle" (aim pose).
    void GolfDriveIdle();
    /// Animator speed 1; trigger "GolfDrive" (the full swing).
    void GolfDrive();
    /// Holds the swing at normalised time 0.2 − 0.06 × `percent` (speed 0).
    void WindUp(float percent);
    /// Runs the held swing on from the wind-up pose (at least the 0.1 pose), at speed 1 + wind-up.
    void GolfDriveFromWindUp();
    void GolfChip();
    void GolfPut();
    void SwitchToNormalAnimatorLayer();
    void SwitchToActionAnimatorLayer();
    /// Over 0.3 s of game clock to layer 1 weight 1, layer 2 weight 0.
    void SmoothSwitchToNormalAnimatorLayer();
    void StopUpperBodyAction() { SmoothSwitchToNormalAnimatorLayer(); }
    /// Over 0.3 s of game clock to layer 1 weight 0, layer 2 weight 1.
    void SmoothSwitchToActionAnimatorLayer();
    /// Stops both smooth switches and uses `newSkin`.
    void SetSkin(Skin* newSkin);
    void SetLastPositionToCurrentPosition() { lastPosition_ = transform().position(); }
    /// Materials 0 and 1 of the character mesh take `color`.
    void SetColor(const engine::Color& color);
    /// The winner's celebration (Skin::Celebrate).
    void Celebrate(int index);

private:
    engine::Animator* animator() const;
    engine::Routine SmoothSwitchRoutine(bool toAction);
    engine::RoutineId smooth_ = 0;
    engine::Vec3 lastPosition_{0};
};

}  // namespace swingshot
