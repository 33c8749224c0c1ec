// Shot simulation and match-world step costs. Run: build/bench/physics_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"

namespace {

using namespace engine;

// 0.032 s of simulated time per step, so a 50-step shot covers 1.6 s.
constexpr float kStep = 0.02f * 1.6f;

// Builds a flat fan: vertex 0 is the centre and 1 to n the rim. The closed form adds a raised copy
// of those vertices as a second cap but no side triangles, so it needs a convex collider, whose
// hull closes the sides. With 24 segments the lower cap uses vertices 0 to 24 and the upper one 25
// to 49.
std::shared_ptr<CollisionMesh> Disc(float radius, int segments, float thickness, bool closed) {
    auto m = std::make_shared<CollisionMesh>();
    m->vertices.push_back(Vec3(0, 0, 0));
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        m->vertices.push_back(Vec3(radius * std::cos(a), 0, radius * std::sin(a)));
    }
    const uint32_t n = static_cast<uint32_t>(segments);
    for (uint32_t i = 0; i < n; ++i) {
        // The remainder joins the last rim vertex back to the first: with 32 segments the final
        // triangle is (0, 32, 1).
        m->triangles.insert(m->triangles.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    if (closed) {  // a cylinder for convex ring volumes
        for (uint32_t i = 0; i <= n; ++i) m->vertices.push_back(m->vertices[i] + Vec3(0, thickness, 0));
        // n + 1 is the upper centre and n + 2 the first upper rim vertex; the order is reversed so
        // that the two caps face opposite ways.
        for (uint32_t i = 0; i < n; ++i) m->triangles.insert(m->triangles.end(), {n + 1, n + 2 + (i + 1) % n, n + 2 + i});
    }
    return m;
}

/// A course like the match's: painted hilly terrain, greens (meshes) with scoring rings
/// (trigger volumes), tee pads, rocks, water and moving obstacles.
struct Course {
    // Not owned: the bodies belong to the scene, whose objects stay after the Course itself is
    // gone.
    std::vector<Rigidbody*> movers;

    explicit Course(Scene& s) {
        GameObject& ground = s.CreateObject("Terrain");
        ground.transform().SetPosition(Vec3(-100, 0, -100));
        auto& terrain = ground.AddComponent<Terrain>();
        terrain.size = Vec3(200, 20, 200);
        const int res = 129;
        std::vector<float> h(static_cast<size_t>(res * res));
        for (int z = 0; z < res; ++z) {
            for (int x = 0; x < res; ++x) {
                // Stored row by row, x fastest. Values run from 0.2 to 0.3; taken as fractions of
                // the height of 20, that is ground between 4 and 6, around the 5.5 at which greens
                // and pads stand.
                h[static_cast<size_t>(z * res + x)] =
                    0.25f + 0.05f * std::sin(static_cast<float>(x) * 0.2f) * std::cos(static_cast<float>(z) * 0.15f);
            }
        }
        terrain.SetHeights(res, res, std::move(h));
        std::vector<float> w(64 * 64 * 3);
        // Gives each cell full weight in one of the three layers and 0 in the others: cell 4 sets
        // w[13], its second layer.
        for (size_t i = 0; i < 64 * 64; ++i) w[i * 3 + i % 3] = 1;
        terrain.SetLayers({{"fairway"}, {"rough"}, {"sand"}}, 64, 64, std::move(w));
        ground.AddComponent<TerrainCollider>().SetMaterial(PhysicMaterial::Make("grass", 0.6f, 0.6f, 0.3f));

        const auto greenMesh = Disc(6, 32, 0, false);
        const auto ringMesh = Disc(1, 24, 1, true);
        for (int g = 0; g < 6; ++g) {
            const Vec3 at(-60.0f + 24.0f * static_cast<float>(g), 5.5f, 30.0f + 5.0f * static_cast<float>(g % 2));
            GameObject& green = s.CreateObject("Green");
            green.transform().SetPosition(at);
            green.AddComponent<MeshCollider>().SetMesh(greenMesh);
            for (int r = 0; r < 3; ++r) {
                GameObject& ring = s.CreateObject("Ring", green.transform());
                ring.tag = "GreenArea";
                // The unit ring becomes radii 1.5, 3 and 4.5, inside the green's 6. They are
                // nested full discs, so a ball near the hole is inside several triggers at once.
                ring.transform().SetLocalScale(Vec3(1.5f + 1.5f * static_cast<float>(r), 1, 1.5f + 1.5f * static_cast<float>(r)));
                auto& c = ring.AddComponent<MeshCollider>();
                c.SetConvex(true);
                c.SetMesh(ringMesh);
                c.SetTrigger(true);
            }
            GameObject& hole = s.CreateObject("Hole", green.transform());
            hole.tag = "Hole";
            auto& hc = hole.AddComponent<SphereCollider>();
            hc.SetRadius(0.15f);
            hc.SetTrigger(true);
        }
        for (int p = 0; p < 24; ++p) {
            GameObject& pad = s.CreateObject("TeeOff");
            pad.transform().SetPosition(Vec3(-80.0f + 7.0f * static_cast<float>(p), 5.5f, -40.0f));
            pad.AddComponent<BoxCollider>().SetSize(Vec3(2, 0.3f, 2));
        }
        for (int r = 0; r < 10; ++r) {
            GameObject& rock = s.CreateObject("Rock");
            rock.transform().SetPosition(Vec3(-50.0f + 11.0f * static_cast<float>(r), 6, 0));
            rock.transform().SetEulerAngles(Vec3(10.0f * static_cast<float>(r), 30, 5));
            rock.AddComponent<BoxCollider>().SetSize(Vec3(2, 1.5f, 1.2f));
        }
        for (int i = 0; i < 3; ++i) {
            GameObject& water = s.CreateObject("Water");
            water.tag = "Water";
            water.transform().SetPosition(Vec3(-40.0f + 40.0f * static_cast<float>(i), 4.5f, 10));
            auto& c = water.AddComponent<BoxCollider>();
            c.SetSize(Vec3(12, 1, 8));
            c.SetTrigger(true);
        }
        for (int m = 0; m < 4; ++m) {
            GameObject& mover = s.CreateObject("MovingObject");
            mover.transform().SetPosition(Vec3(-30.0f + 20.0f * static_cast<float>(m), 6, 15));
            mover.AddComponent<BoxCollider>().SetSize(Vec3(3, 1, 0.5f));
            auto& rb = mover.AddComponent<Rigidbody>();
            // Kinematic bodies are not pushed by forces or hits; BM_MatchWorldStep moves them, and
            // in BM_ShotSimulation they stay where they are.
            rb.SetKinematic(true);
            movers.push_back(&rb);
        }
    }
};

GameObject& SpawnBall(Scene& s, const Vec3& at) {
    GameObject& ball = s.CreateObject("ProjectionBall");
    ball.transform().SetPosition(at);
    auto& c = ball.AddComponent<SphereCollider>();
    c.SetRadius(0.1f);
    c.SetMaterial(PhysicMaterial::Make("ball", 0.4f, 0.4f, 0.6f));
    auto& rb = ball.AddComponent<Rigidbody>();
    rb.drag = 0.3f;
    rb.angularDrag = 1.0f;
    // A ball launched at (2, 9, 18) flies at about 20 units per second, some 0.65 per step against
    // a diameter of 0.2, so testing just the end positions could let it pass through thin
    // colliders.
    rb.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    return ball;
}

// Times a complete prediction in a scene loaded beside the active one: spawn a ball, launch it,
// step the world and remove the ball. The benchmark argument is the step count.
void BM_ShotSimulation(benchmark::State& state) {
    Engine engine;
    engine.scenes().Register("PhysicsGameScene", [](Scene& s) { Course course(s); });
    engine.scenes().LoadScene("PhysicsGameScene", LoadSceneMode::Additive);
    engine.Step(1.0f / 60.0f);
    Scene& prediction = *engine.scenes().GetScene("PhysicsGameScene");
    PhysicsWorld& world = PhysicsWorld::Of(prediction);
    // Both worlds are taken off automatic stepping, so the engine.Step that clears destroyed balls
    // does not also advance physics.
    world.autoSimulation = false;
    PhysicsWorld::Of(engine.scenes().activeScene()).autoSimulation = false;
    std::vector<Vec3> positions;
    int spawned = 0;
    for (auto _ : state) {
        GameObject& ball = SpawnBall(prediction, Vec3(-50, 7, -40));
        auto& rb = *ball.GetComponent<Rigidbody>();
        rb.AddForce(Vec3(2, 9, 18), ForceMode::VelocityChange);
        positions.clear();
        positions.push_back(ball.transform().localPosition());
        const int steps = static_cast<int>(state.range(0));
        for (int i = 0; i < steps; ++i) {
            // Recorded before the step, after one entry for the start: 50 steps give 51 positions,
            // and the last is the one reached after 49 steps.
            positions.push_back(ball.transform().localPosition());
            world.Step(kStep);
        }
        // Out of the world now; the object itself goes at the end of a frame.
        ball.SetActive(false);
        Destroy(&ball);
        benchmark::DoNotOptimize(positions.data());
        // Clearing after every 256 balls keeps the number of pending objects bounded; the timer is
        // paused so that the frame's cost stays out of the figure.
        if (++spawned % 256 == 0) {
            state.PauseTiming();
            engine.Step(1.0f / 60.0f);  // destroyed objects go at the end of a frame
            state.ResumeTiming();
        }
    }
    state.counters["positions"] = static_cast<double>(positions.size());
    state.counters["final_z_m"] = positions.empty() ? 0.0 : positions.back().z;
    state.SetLabel(state.range(0) == 50 ? "one 50-step simulation, 1 ball in a full course"
                                        : "spawn and removal of the ball alone");
}
// 50 steps is the shot simulation; 0 steps isolates the cost of spawning and removing the ball.
BENCHMARK(BM_ShotSimulation)->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

// Times one world step per iteration together with the small work around it, as moving the
// obstacles and relaunching balls both happen inside the timed loop.
void BM_MatchWorldStep(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.scenes().activeScene();
    Course course(scene);
    PhysicsWorld& world = PhysicsWorld::Of(scene);
    world.autoSimulation = false;
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 8; ++i) balls.push_back(SpawnBall(scene, Vec3(-70.0f + 7.0f * static_cast<float>(i), 7, -40)).GetComponent<Rigidbody>());
    // Puts ball i back on its own start and overwrites its velocity; the remainder spreads the
    // sideways speed over -1, 0 and 1.
    auto launch = [&](int i) {
        Rigidbody& rb = *balls[static_cast<size_t>(i)];
        rb.transform().SetPosition(Vec3(-70.0f + 7.0f * static_cast<float>(i), 7, -40));
        rb.SetVelocity(Vec3(static_cast<float>(i % 3) - 1.0f, 8, 16));
    };
    for (int i = 0; i < 8; ++i) launch(i);
    double t = 0;
    int64_t relaunches = 0;
    for (auto _ : state) {
        t += kStep;
        for (size_t m = 0; m < course.movers.size(); ++m) {
            const Vec3 p = course.movers[m]->position();
            // Swings the obstacles between z 12 and 18, one radian apart, on simulated time. The
            // target is set before world.Step, which carries the body there.
            course.movers[m]->MovePosition(Vec3(p.x, p.y, 15 + 3 * static_cast<float>(std::sin(t + static_cast<double>(m)))));
        }
        world.Step(kStep);
        for (int i = 0; i < 8; ++i) {
            Rigidbody& rb = *balls[static_cast<size_t>(i)];
            // Balls that have nearly stopped or dropped below the course are relaunched, so the
            // step keeps its load of moving balls however long the run.
            if (glm::length(rb.velocity()) < 0.3f || rb.position().y < -5) {
                launch(i);
                ++relaunches;
            }
        }
    }
    state.counters["relaunches"] = static_cast<double>(relaunches);
    state.SetLabel("one step, 8 moving balls, full course, 4 moving obstacles");
}
BENCHMARK(BM_MatchWorldStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
