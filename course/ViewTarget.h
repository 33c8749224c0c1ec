#pragma once
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace swingshot {

class SmoothPosition;

/// Points a smoothing follower at another target for a while and then brings it back, restoring
/// its smoothing time once it is home again.
class ViewTarget : public engine::Component {
public:
    /// Scene data.
    SmoothPosition* smoothPosition = nullptr;
    /// The follower's own target and smoothing time, remembered before the first frame.
    engine::Transform* startTarget = nullptr;
    float startSmoothDampTime = 0;
    /// Smoothing time while viewing is 1 - moveSpeed, while coming back 1 - moveBackSpeed. Scene data.
    float moveSpeed = 0.5f;
    float moveBackSpeed = 0.5f;

    void Start() override;
    /// Follows `target` for `viewTime` seconds.
    void View(engine::Transform* target, float viewTime);
    /// Back to the remembered target.
    void ViewStartTarget();

private:
    void Remember();
    engine::Routine WaitHomeRoutine();
    engine::RoutineId home_ = 0;
};

}  // namespace swingshot
