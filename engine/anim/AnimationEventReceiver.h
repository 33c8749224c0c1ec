#pragma once
#include <string_view>

namespace engine {

struct AnimationEvent;

/// What an animator passes to receivers when playback crosses an event.
struct AnimationEventInfo {
    /// The event as the clip holds it; valid during the call only.
    const AnimationEvent& event;
    /// The state whose clip carries the event, and its layer.
    std::string_view stateName;
    std::string_view clipName;
    /// Layer index of that state.
    int layer = 0;
};

/// Implemented by components that react to clip events. The Animator calls every active and
/// enabled receiver on its own scene object, in component order, after it has posed the bones
/// for the frame; a receiver may call back into the animator (Play, SetTrigger, ...).
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    /// Returns true when this receiver acted on the event. An event no receiver acts on is logged
    /// as an error once per animator and event name.
    virtual bool OnAnimationEvent(const AnimationEventInfo& info) = 0;
};

}  // namespace engine
