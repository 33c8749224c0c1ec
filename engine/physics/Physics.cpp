/*
 * Static front end to the physics of the current engine. Gravity, manual stepping and most ray
 * casts go to the active scene's world, looked up on each call, so a scene switch redirects them.
 * The layer collision masks are instead one table for the whole process, kept here.
 */
#include "engine/physics/Physics.h"

#include <array>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Bit b of entry a is set while layers a and b collide. The table is filled on first use with all
// bits set, so every pair collides by default.
std::array<uint32_t, 32>& CollisionMasks() {
    static std::array<uint32_t, 32> masks = [] {
        std::array<uint32_t, 32> m;
        m.fill(~0u);
        return m;
    }();
    return masks;
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= 32) throw std::out_of_range("Physics: layer " + std::to_string(layer) + " outside 0..31");
}

PhysicsWorld& ActiveWorld() { return PhysicsWorld::Of(Engine::Current().scenes().activeScene()); }

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      QueryTriggerInteraction triggers) {
    return ActiveWorld().Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit) {
    return ActiveWorld().Raycast(origin, direction, std::numeric_limits<float>::infinity(), Layers::kDefaultRaycastLayers,
                                 hit);
}

// Casts in the given world, whichever scene is active.
bool Physics::Raycast(PhysicsWorld& world, const Vec3& origin, const Vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction triggers) {
    return world.Raycast(origin, direction, maxDistance, layerMask, hit, triggers);
}

Vec3 Physics::gravity() { return ActiveWorld().gravity(); }

void Physics::SetGravity(const Vec3& g) { ActiveWorld().SetGravity(g); }

// The flag lives in the engine's PhysicsModule, so it is per engine and not per scene.
bool Physics::autoSimulation() { return PhysicsModule::Install(Engine::Current()).autoSimulation; }

void Physics::SetAutoSimulation(bool on) { PhysicsModule::Install(Engine::Current()).autoSimulation = on; }

void Physics::Simulate(float seconds) { ActiveWorld().Step(seconds); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a);
    CheckLayer(b);
    auto& m = CollisionMasks();
    // Both entries change together to keep the table symmetric: ignoring 2 and 5 clears bit 5 of
    // entry 2 and bit 2 of entry 5.
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    CheckLayer(a);
    CheckLayer(b);
    // One entry is enough, because the table is symmetric.
    return (CollisionMasks()[a] & (1u << b)) == 0;
}

// Wraps the layer instead of throwing, unlike the calls above: 33 reads entry 1.
uint32_t Physics::GetLayerCollisionMask(int layer) { return CollisionMasks()[static_cast<size_t>(layer & 31)]; }

}  // namespace engine
