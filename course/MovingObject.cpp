#include "course/MovingObject.h"

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"

namespace swingshot {

namespace {
float PingPong(float v, float length) {
    if (length <= 0) return 0;
    const float r = engine::Repeat(v, length * 2.0f);
    return length - std::fabs(r - length);
}
}  // namespace

void MovingObject::Start() {
    // In a room the shared clock keeps every client's obstacles in phase; alone, the game clock
    // does, and keeps a seeded headless match repeatable (the offline clock is wall time).
    engine::RoomService& rooms = engine::Engine::Current().roomService();
    t = rooms.InRoom() ? static_cast<float>(rooms.Time()) : engine::Time::time();
    startPos = transform().localPosition();
    rb = GetComponent<engine::Rigidbody>();
}

float MovingObject::OffsetAt(float time) const {
    if (moveType == MoveType::Sin) return std::sin(startPercent * 2.0f * engine::kPi + time * speed) * width;
    return PingPong(2.0f * width * startPercent + time * speed, 2.0f * width) - width;
}

void MovingObject::FixedUpdate() {
    // Where nothing is in play its sliding is ambient: it holds while a screen left alone rests.
    if (!moving || engine::Engine::Current().ambientRest().resting()) return;
    t += engine::Time::fixedDeltaTime();
    const engine::Vec3 right = transform().right();
    const engine::Vec3 local = transform().localPosition();
    const engine::Vec3 offsetWorld = right * OffsetAt(t);
    engine::Transform* parent = transform().parent();
    const engine::Vec3 offsetLocal = parent ? parent->InverseTransformDirection(offsetWorld) : offsetWorld;
    const engine::Vec3 target = engine::Vec3(startPos.x, startPos.y, local.z) + offsetLocal;
    if (rb)
        rb->MovePosition(parent ? parent->TransformPoint(target) : target);
    else
        transform().SetLocalPosition(target);
}

}  // namespace swingshot
