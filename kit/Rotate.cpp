/*
 * Turns the object by fixed angles about its own axes each physics step, except during ambient
 * rest.
 */
#include "kit/Rotate.h"

#include "engine/loop/Engine.h"
#include "engine/scene/Transform.h"

namespace swingshot {

void Rotate::FixedUpdate() {
    if (engine::Engine::Current().ambientRest().resting()) return;
    transform().Rotate(engine::Vec3(xSpeed, ySpeed, zSpeed), engine::Space::Self);
}

}  // namespace swingshot
