#include "course/Rock.h"

#include <cmath>

#include "engine/time/Clock.h"

namespace swingshot {

void Rock::Start() {
    startLocalRotation = transform().localRotation();
}

void Rock::Update() {
    const float angle = rockMagnitude * std::sin(engine::Time::time() * rockSpeed);
    transform().SetLocalRotation(startLocalRotation * engine::QuatFromEuler(rockAxis * angle));
}

}  // namespace swingshot
