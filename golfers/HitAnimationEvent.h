#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/scene/Component.h"

namespace swingshot {

class PlayerController;

/// Sits on the golfer figure's animated object and reports the club's contact with the ball
/// (the swing clip's "Hit" event) to the golfer.
class HitAnimationEvent : public engine::Component, public engine::AnimationEventReceiver {
public:
    /// The golfer whose swing this reports. Scene data.
    PlayerController* playerController = nullptr;

    /// The golfer's HitBall.
    void Hit();
    /// Acts on "Hit" events.
    bool OnAnimationEvent(const engine::AnimationEventInfo& info) override;
};

}  // namespace swingshot
