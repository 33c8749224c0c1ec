#include "course/Rock.h"

#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/time/Clock.h"

namespace swingshot {

void Rock::Start() {
    startLocalRotation = transform().localRotation();
}

void Rock::Update() {
    // Rocking is ambient: while a screen left alone rests it holds, then goes on from there.
    const double t = engine::Time::timeAsDouble() - engine::Engine::Current().ambientRest().restedGameSeconds();
    const float angle = rockMagnitude * std::sin(static_cast<float>(t) * rockSpeed);
    transform().SetLocalRotation(startLocalRotation * engine::QuatFromEuler(rockAxis * angle));
}

}  // namespace swingshot
