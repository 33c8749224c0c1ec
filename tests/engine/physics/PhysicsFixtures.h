/*
 * Builds small physics scenes for tests and records what happens in them. The Make functions
 * create an object in the given scene and return a reference to it, and ManualWorld hands over
 * that scene's world with automatic stepping off, so a test moves time on by calling Step with
 * kStep. A Recorder added to an object turns its callbacks into log lines, and several recorders
 * can share one log to show the order between objects.
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "support/TestEngine.h"

namespace physics_test {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

/// Records every physics callback its object receives, as "kind:otherName".
class Recorder : public engine::Component {
public:
    // Borrowed, so it must outlive the stepping; while null, nothing is logged.
    std::vector<std::string>* log = nullptr;
    std::vector<engine::Collision> collisions;
    std::function<void(const engine::Collision&)> onCollision;

    void OnTriggerEnter(engine::Collider& other) override { Add("enter:" + other.gameObject().name); }
    void OnTriggerExit(engine::Collider& other) override { Add("exit:" + other.gameObject().name); }
    void OnCollisionEnter(const engine::Collision& c) override {
        Add("contact:" + c.gameObject->name);
        collisions.push_back(c);
        // Runs last, so the log and `collisions` already hold this contact when the handler looks
        // at them.
        if (onCollision) onCollision(c);
    }

private:
    void Add(const std::string& what) {
        if (log) log->push_back(gameObject().name + ">" + what);
    }
};

inline GameObject& MakeBall(Scene& scene, const std::string& name, Vec3 position, float radius = 0.1f,
                            float mass = 1.0f) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    auto& c = o.AddComponent<engine::SphereCollider>();
    c.SetRadius(radius);
    auto& rb = o.AddComponent<engine::Rigidbody>();
    rb.SetMass(mass);
    // A ball at 150 m/s covers 4.8 m in one kStep and would otherwise jump over thin ground.
    rb.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    return o;
}

inline GameObject& MakeBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
    GameObject& o = scene.CreateObject(name);
    o.transform().SetPosition(position);
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.SetSize(size);
    c.SetTrigger(trigger);
    return o;
}

/// A gently rolling 20 m × 20 m terrain with its corner at `corner`, heights from `height`
/// (normalised, x and z in grid samples).
inline GameObject& MakeTerrain(Scene& scene, Vec3 corner, int resolution = 33,
                               const std::function<float(int, int)>& height = [](int, int) { return 0.0f; }) {
    GameObject& o = scene.CreateObject("Terrain");
    o.transform().SetPosition(corner);
    auto& t = o.AddComponent<engine::Terrain>();
    // Heights scale by the 4 m in y: a sample of 0.1 lies 0.4 m above the corner.
    t.size = Vec3(20, 4, 20);
    std::vector<float> h(static_cast<size_t>(resolution * resolution));
    for (int z = 0; z < resolution; ++z) {
        // Row by row along z, with x running fastest.
        for (int x = 0; x < resolution; ++x) h[static_cast<size_t>(z * resolution + x)] = height(x, z);
    }
    t.SetHeights(resolution, resolution, std::move(h));
    o.AddComponent<engine::TerrainCollider>();
    return o;
}

// The object must have a Rigidbody: MakeBall adds one, MakeBox does not.
inline engine::Rigidbody& Body(GameObject& o) { return *o.GetComponent<engine::Rigidbody>(); }

/// World of the test engine's active scene, stepped by hand only.
inline engine::PhysicsWorld& ManualWorld(testing_support::TestEngine& t) {
    auto& w = engine::PhysicsWorld::Of(t.scene());
    w.autoSimulation = false;
    return w;
}

// 0.032 s.
constexpr float kStep = 0.02f * 1.6f;

}  // namespace physics_test
