/*
 * Ties physics worlds to the engine loop and to scene changes. Fixed steps reach only worlds that
 * already exist. Parts of an object that changes scene leave the old world and, if still live,
 * join the new one.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/loop/Engine.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

using namespace physics_internal;

PhysicsModule& PhysicsModule::Install(Engine& engine) {
    // PhysicsWorld::Of may call this for each new world, so repeat calls return the same module.
    if (PhysicsModule* m = engine.GetModule<PhysicsModule>()) return *m;
    return engine.AddModule(std::make_unique<PhysicsModule>());
}

void PhysicsModule::OnFixedStep(float dt) {
    if (!autoSimulation) return;
    for (Scene* scene : Engine::Current().scenes().loadedScenes()) {
        PhysicsWorld* world = PhysicsWorld::Find(*scene);
        if (world && world->autoSimulation) world->Step(dt);
    }
}

void PhysicsModule::OnSceneUnloading(Scene& scene) {
    // Later removals then skip trigger exits and do not re-add a removed body's colliders.
    if (PhysicsWorld* world = PhysicsWorld::Find(scene)) world->impl().unloading = true;
}

void PhysicsModule::OnObjectMovedToScene(GameObject& object, Scene&) {
    Scene& target = object.scene();
    // The body first: its colliders then settle into the new world with it.
    for (Rigidbody* b : object.GetComponents<Rigidbody>()) {
        WorldImpl* w = b->state().world;
        if (!w || &w->owner.scene() == &target) continue;
        w->RemoveBody(*b);
        // Removal can run exit handlers that disable or re-add the body, so both are checked
        // afresh.
        if (ShouldBeLive(*b) && !b->state().world) PhysicsWorld::Of(target).impl().AddBody(*b);
    }
    for (Collider* c : object.GetComponents<Collider>()) {
        WorldImpl* w = c->state().world;
        // Colliders that came over with their body are skipped here.
        if (!w || &w->owner.scene() == &target) continue;
        w->RemoveCollider(*c);
        if (ShouldBeLive(*c) && !c->state().world) PhysicsWorld::Of(target).impl().AddCollider(*c);
    }
    for (CharacterJoint* j : object.GetComponents<CharacterJoint>()) {
        WorldImpl* w = j->state().world;
        if (!w || &w->owner.scene() == &target) continue;
        w->RemoveJoint(*j);
        // The constraint forms once both bodies are in this world; the connected one may arrive
        // later, as AddBody refreshes joints.
        if (ShouldBeLive(*j)) PhysicsWorld::Of(target).impl().AddJoint(*j);
    }
}

}  // namespace engine
