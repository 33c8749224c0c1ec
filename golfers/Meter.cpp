/*
 * Swings the needle as a sine of the time since Show and turns the angle at which Stop freezes it
 * into a signed fraction of maxAngle. Update does nothing once moving is false, so the needle
 * stays where the last frame left it.
 */
#include "golfers/Meter.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"

namespace swingshot {

void Meter::Start() {
    transform().SetLocalScale(engine::Vec3(0));
}

void Meter::Update() {
    if (!moving || !arrow) return;
    const float angle = maxAngle * std::sin(speed * (engine::Time::time() - startTime));
    arrow->SetLocalEulerAngles(engine::Vec3(0, 0, angle));
}

void Meter::Show() {
    showing = true;
    moving = true;
    // Restarting the time makes the sine begin at 0, with the needle centred.
    startTime = engine::Time::time();
    engine::Tweens::Scale(transform(), 1.0f, 0.5f)->SetEase(engine::Ease::OutBack);
}

void Meter::Hide() {
    showing = false;
    moving = false;
    engine::Tweens::Scale(transform(), 0.0f, 0.5f);
}

float Meter::Stop() {
    moving = false;
    Invoke("Hide", 2.0f, [this] { Hide(); });
    if (!arrow) return 0;
    float angle = arrow->localEulerAngles().z;
    // Brings the angle into the range above -180 up to 180: a reading of 330 becomes -30, which
    // gives about -0.67 with maxAngle 45.
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f) angle -= 360.0f;
    if (angle <= -180.0f) angle += 360.0f;
    return angle / maxAngle;
}

}  // namespace swingshot
