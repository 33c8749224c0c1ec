/*
 * Lends a smoothing follower to another target, then returns it. View saves the follower's
 * settings, swaps them and schedules the return; a routine then waits for arrival before the saved
 * smoothing time goes back.
 */
#include "course/ViewTarget.h"

#include "course/SmoothPosition.h"
#include "engine/scene/GameObject.h"

namespace swingshot {

void ViewTarget::Remember() {
    if (!smoothPosition) return;
    startTarget = smoothPosition->target;
    startSmoothDampTime = smoothPosition->smoothDampTime;
}

void ViewTarget::Start() { Remember(); }

void ViewTarget::View(engine::Transform* target, float viewTime) {
    if (!smoothPosition) return;
    Remember();
    smoothPosition->target = target;
    // A higher speed means a shorter smoothing time: 0.8 gives 0.2 s.
    smoothPosition->smoothDampTime = 1.0f - moveSpeed;
    Invoke("ViewStartTarget", viewTime, [this] { ViewStartTarget(); });
}

void ViewTarget::ViewStartTarget() {
    if (!smoothPosition || !startTarget) return;
    smoothPosition->target = startTarget;
    smoothPosition->smoothDampTime = 1.0f - moveBackSpeed;
    // Stops an earlier wait, leaving one routine to restore the time.
    StopRoutine(home_);
    home_ = StartRoutine(WaitHomeRoutine());
}

engine::Routine ViewTarget::WaitHomeRoutine() {
    for (;;) {
        const engine::Vec3 d = smoothPosition->transform().position() - startTarget->position();
        // Height is ignored; arrival means within 0.1 horizontally.
        if (glm::length(engine::Vec2(d.x, d.z)) <= 0.1f) break;
        co_await engine::WaitFrame();
    }
    smoothPosition->smoothDampTime = startSmoothDampTime;
}

}  // namespace swingshot
