/*
 * Turns the engine's own physics stepping off, then advances the scene's world once per fixed
 * tick; a 0.02 s tick at scale 1.6 simulates 0.032 s.
 */
#include "course/PhysicsSim.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Clock.h"

namespace swingshot {

float PhysicsSim::timeScale = 1.6f;

void PhysicsSim::Start() {
    engine::Physics::SetAutoSimulation(false);
    mainScene = &gameObject().scene();
    mainPhysicsScene = &engine::PhysicsWorld::Of(*mainScene);
    mainPhysicsScene->autoSimulation = false;
}

void PhysicsSim::FixedUpdate() {
    if (mainPhysicsScene) mainPhysicsScene->Step(engine::Time::fixedDeltaTime() * timeScale);
}

}  // namespace swingshot
