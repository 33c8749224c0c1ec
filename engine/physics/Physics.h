#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Layers.h"

namespace engine {

class PhysicsWorld;

/// Facade over the physics of the running engine, as game code uses it. Queries without an
/// explicit world go to the world of the active scene. Main thread only.
struct Physics {
    /// Ray cast in the active scene's world; see PhysicsWorld::Raycast.
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Ray cast against the default ray-cast layers with no length limit.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit);
    /// Ray cast in a given world.
    static bool Raycast(PhysicsWorld& world, const Vec3& origin, const Vec3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Gravity of the active scene's world, m/s².
    static Vec3 gravity();
    static void SetGravity(const Vec3& g);

    /// Engine-wide switch of automatic stepping (each world also has its own). Default true.
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);
    /// Steps the active scene's world by `seconds` (see PhysicsWorld::Step).
    static void Simulate(float seconds);

    /// Whether colliders on layers `a` and `b` (0..31) collide. All pairs do by default. The
    /// table is engine-wide and read every step; ray casts use masks instead.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Bit mask of the layers that layer `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);
};

}  // namespace engine
