#pragma once
#include <map>
#include <memory>
#include <string>

#include "course/GolfBallPhysics.h"
#include "course/PhysicsProjector.h"
#include "course/ProjectionBall.h"
#include "course/TexturePhysics.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Layers.h"
#include "support/TestEngine.h"

namespace sim_test {

using engine::Vec3;
using namespace swingshot;

/// A shot simulation over a flat 40 × 40 m terrain at y = 0 painted fairway for x < 0, sand
/// for 0 <= x < 10 and rough beyond (each surface with a drag of its own). Counts how many
/// balls of each kind were made.
struct ShotSimulation {
    testing_support::TestEngine t;
    std::map<std::string, std::shared_ptr<TexturePhysics>> surfaces;
    std::shared_ptr<std::map<std::string, int>> spawned = std::make_shared<std::map<std::string, int>>();
    PhysicsProjector* projector = nullptr;

    ShotSimulation() {
        const std::pair<const char*, float> drags[] = {{"fairway", 0.5f}, {"sand", 3.0f}, {"rough", 1.0f}};
        for (const auto& [name, drag] : drags) {
            auto s = std::make_shared<TexturePhysics>();
            s->texture = name;
            s->drag = drag;
            s->angularDrag = 1;
            s->physicsMaterial = engine::PhysicMaterial::Make(name, 0.6f, 0.6f, 0.2f);
            surfaces[name] = s;
        }
        t.engine().scenes().Register(PhysicsProjector::kSceneName, [this](engine::Scene& scene) {
            scene.CreateObject("Root");
            engine::PhysicsWorld::Of(scene).autoSimulation = false;
            BuildGround(scene);
        });
        projector = &t.Create("Projector").AddComponent<PhysicsProjector>();
        projector->projectionBallTemplate = Ball("default", nullptr);
        t.Frame();  // the prediction scene loads
        t.Frame();
    }

    /// A simulated ball whose template starts it on `surface` (none: null).
    engine::ObjectTemplate Ball(const std::string& kind, std::shared_ptr<TexturePhysics> surface) {
        auto counter = spawned;
        auto all = surfaces;
        return engine::ObjectTemplate(
            kind, [counter, kind, surface, all](engine::Scene& scene) -> engine::GameObject& {
                ++(*counter)[kind];
                engine::GameObject& b = scene.CreateObject("SimBall");
                b.layer = engine::Layers::kProjection;
                b.AddComponent<engine::Rigidbody>().drag = surface ? surface->drag : 0.0f;
                b.AddComponent<engine::SphereCollider>().SetRadius(0.2f);
                auto& physics = b.AddComponent<GolfBallPhysics>();
                for (auto& [name, s] : all) physics.texturePhysics.push_back(s);
                physics.currTexturePhysics = surface;
                b.AddComponent<ProjectionBall>();
                return b;
            });
    }

    /// The kept simulated ball (between simulations it is out of the world), or null.
    engine::GameObject* KeptBall() const { return projector->predictionScene->Find("SimBall"); }

    static void BuildGround(engine::Scene& scene) {
        engine::GameObject& ground = scene.CreateObject("Ground");
        ground.transform().SetPosition(Vec3(-20, -1, -20));
        auto& terrain = ground.AddComponent<engine::Terrain>();
        terrain.size = Vec3(40, 2, 40);
        terrain.SetHeights(2, 2, std::vector<float>(4, 0.5f));
        const int w = 4;
        std::vector<float> weights;
        for (int y = 0; y < 1; ++y) {
            for (int x = 0; x < w; ++x) {
                // Texels of 10 m: x < 0 fairway, [0, 10) sand, beyond rough.
                weights.push_back(x < 2 ? 1.0f : 0.0f);
                weights.push_back(x == 2 ? 1.0f : 0.0f);
                weights.push_back(x == 3 ? 1.0f : 0.0f);
            }
        }
        terrain.SetLayers({{"fairway"}, {"sand"}, {"rough"}}, w, 1, std::move(weights));
        ground.AddComponent<engine::TerrainCollider>();
    }
};

}  // namespace sim_test
