#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace physics_internal {
struct WorldImpl;
}

/// One scene's rigid-body world: every enabled collider and rigid body of the scene's objects
/// lives in the world of that scene. Created on first use and destroyed with the scene, so an
/// additively loaded scene has a world of its own that never touches the others.
///
/// PhysicsModule steps every world whose autoSimulation is on once per engine physics step;
/// game code may switch that off and call Step itself with any step length. Main thread only.
class PhysicsWorld final : public SceneService {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of `scene`, created (and the PhysicsModule installed in the running engine)
    /// when missing.
    static PhysicsWorld& Of(Scene& scene);
    /// The world of `scene`, or null when it has none yet.
    static PhysicsWorld* Find(const Scene& scene);

    /// The scene this world belongs to.
    Scene& scene() const { return *scene_; }

    /// Gravity acceleration, m/s². Default (0, -9.81, 0).
    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    /// Stepped by PhysicsModule every engine physics step while true (and the module's own
    /// autoSimulation is on). Default true.
    bool autoSimulation = true;
    /// Ray casts report trigger volumes unless a query says otherwise. Default true.
    bool queriesHitTriggers = true;
    /// Contacts approaching slower than this (m/s) do not bounce, so resting bodies settle.
    float bounceThreshold = 2.0f;

    /// Static colliders and kinematic bodies moved while Bullet holds them as unmoving are
    /// updated in place, instead of passing through Bullet's set of moving objects and
    /// rebalancing its tree of unmoving ones over the following steps. For a world stepped in
    /// short bursts with a few pieces moved between them (the shot simulation's course copy).
    /// Bullet then meets pairs in a different order, which changes a world's exact outcome, so
    /// it is off by default.
    void SetInPlaceStaticMoves(bool on);
    bool inPlaceStaticMoves() const;

    /// Moving bodies' poses are written to their transforms only when something may read them:
    /// before this world delivers callbacks and when a body leaves it, instead of after every
    /// step. In between, a body is where Rigidbody::position() and rotation() say (its transform
    /// still shows where it was last written; a parent moved meanwhile carries it from there).
    /// For a world stepped in bursts by code that reads only the bodies between its steps (the
    /// shot simulation). Off by default.
    void SetDeferredPoseWrites(bool on);
    bool deferredPoseWrites() const;

    /// Advances the world by `seconds` of simulated time in a single step: moves bodies, writes
    /// their poses to their objects' transforms, then delivers trigger and contact callbacks.
    /// Throws std::invalid_argument for a step that is not positive and finite, and
    /// std::logic_error when called from inside this world's own callbacks.
    void Step(float seconds);

    /// Nearest hit of a ray from `origin` along `direction` (need not be unit length) within
    /// `maxDistance` metres, against colliders whose object's layer is in `layerMask`.
    /// False and `hit` untouched when nothing is hit. Throws std::invalid_argument for a zero
    /// or non-finite direction or a NaN distance.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Steps taken so far.
    uint64_t stepCount() const;
    /// Enabled rigid bodies and colliders currently in this world.
    int bodyCount() const;
    int colliderCount() const;

    /// Bullet-side state (physics-internal).
    physics_internal::WorldImpl& impl() const { return *impl_; }

private:
    Scene* scene_;
    std::unique_ptr<physics_internal::WorldImpl> impl_;
};

}  // namespace engine
