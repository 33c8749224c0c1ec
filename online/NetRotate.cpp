/*
 * Sets the angle afresh from startRot and t on each fixed step: a speed of 90 at t = 2 gives the
 * start angle plus 180 degrees.
 */
#include "online/NetRotate.h"

#include "engine/loop/Engine.h"
#include "engine/net/RoomService.h"
#include "engine/time/Clock.h"

namespace swingshot {

void NetRotate::Start() {
    t = static_cast<float>(engine::Engine::Current().roomService().Time());
    startRot = transform().eulerAngles();
}

void NetRotate::FixedUpdate() {
    t += engine::Time::fixedDeltaTime();
    transform().SetEulerAngles(startRot + t * engine::Vec3(xSpeed, ySpeed, zSpeed));
}

}  // namespace swingshot
