/*
 * Eases an object towards a moving target with a spring whose velocity carries over from frame to
 * frame.
 */
#include "course/SmoothPosition.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"

namespace swingshot {

void SmoothPosition::LateUpdate() {
    if (!target) return;
    const engine::Vec3 goal = target->position();
    const float dt = engine::Time::deltaTime();
    if (smoothDampTime <= 0 || dt <= 0) {
        // A stopped clock leaves the object where it is unless smoothing is off.
        if (smoothDampTime <= 0) transform().SetPosition(goal);
        velocity_ = engine::Vec3(0);
        return;
    }
    // A critically damped spring: the classic smooth-damp step.
    const float omega = 2.0f / smoothDampTime;
    const float x = omega * dt;
    // Approximates e^-x without an exp call: x = 0.2 gives about 0.819.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const engine::Vec3 change = transform().position() - goal;
    const engine::Vec3 temp = (velocity_ + omega * change) * dt;
    velocity_ = (velocity_ - omega * temp) * decay;
    transform().SetPosition(goal + (change + temp) * decay);
}

}  // namespace swingshot
