#include "course/PhysicsProjector.h"

#include <stdexcept>

#include "course/GolfBallPhysics.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/PhysicsSim.h"
#include "course/ProjectionBall.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace swingshot {

PhysicsProjector* PhysicsProjector::instance = nullptr;

void PhysicsProjector::Awake() {
    instance = this;
    engine::Physics::SetAutoSimulation(false);
    engine::Engine& eng = engine::Engine::Current();
    if (!eng.scenes().IsRegistered(kSceneName)) {
        throw std::logic_error(std::string("PhysicsProjector: the scene \"") + kSceneName +
                               "\" is not registered");
    }
    eng.scenes().LoadScene(kSceneName, engine::LoadSceneMode::Additive);
}

void PhysicsProjector::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PhysicsProjector::Update() {
    if (!predictionScene) PredictionReady();
}

bool PhysicsProjector::PredictionReady() {
    if (predictionScene) return true;
    engine::Scene* scene = engine::Engine::Current().scenes().GetScene(kSceneName);
    if (!scene) return false;
    predictionScene = scene;
    predictionPhysics = &engine::PhysicsWorld::Of(*scene);
    predictionPhysics->autoSimulation = false;
    engine::GameObject* rootObject = scene->Find("Root");
    if (!rootObject)
        throw std::logic_error(std::string("PhysicsProjector: \"") + kSceneName +
                               "\" has no object named Root");
    root = &rootObject->transform();
    if (pendingLevel_ && pendingLevelRef_) ApplyLevel();
    return true;
}

void PhysicsProjector::SetCurrLevel(const Map& level) {
    pendingLevel_ = &level;
    pendingLevelRef_ = engine::Ref<engine::Component>(const_cast<Map*>(&level));
    if (PredictionReady()) ApplyLevel();
}

void PhysicsProjector::ApplyLevel() {
    const Map* level = pendingLevelRef_ ? pendingLevel_ : nullptr;
    pendingLevel_ = nullptr;
    pendingLevelRef_.Reset();
    if (!level) return;
    if (!level->sourceTemplate.valid())
        throw std::logic_error("PhysicsProjector: the course has no template to copy");
    ClearCurrLevel();
    root->SetPosition(engine::Vec3(0, -100, -100));
    engine::GameObject& copy = level->sourceTemplate.Instantiate(*root);
    copy.transform().SetLocalPosition(engine::Vec3(0));
    predictLevel = &copy;
    // Collide only, never seen.
    for (auto* mesh : copy.GetComponentsInChildren<engine::MeshRenderer>(true)) mesh->SetEnabled(false);
    for (auto* terrain : copy.GetComponentsInChildren<engine::Terrain>(true)) terrain->drawTerrain = false;
    // No trigger volumes either: a simulated ball takes its surface from the solid ground's
    // contact and passes through water, and the ground's trigger copy would have Bullet test
    // the height field twice every step.
    for (auto* collider : copy.GetComponentsInChildren<engine::Collider>(true)) {
        if (collider->isTrigger()) collider->SetEnabled(false);
    }
    // The greens stay out of the copy: they hold only rings and holes, which a simulated ball
    // passes by unseen, and leaving them out spares the world a score of trigger volumes.
}

void PhysicsProjector::ClearCurrLevel() {
    if (predictLevel) {
        // Off now, so that the very next simulation no longer collides with it.
        predictLevel->SetActive(false);
        engine::Destroy(predictLevel);
    }
    predictLevel = nullptr;
}

engine::GameObject& PhysicsProjector::SpawnBall(const engine::ObjectTemplate& from,
                                                const engine::Vec3& localPosition) {
    engine::GameObject& b = from.Instantiate(*root);
    b.transform().SetLocalPosition(localPosition);
    auto* projection = b.GetComponent<ProjectionBall>();
    auto* physics = b.GetComponent<GolfBallPhysics>();
    if (!projection || !physics || !b.GetComponent<engine::Rigidbody>()) {
        throw std::logic_error("simulated ball template '" + from.name() +
                               "' needs ProjectionBall, GolfBallPhysics and a Rigidbody");
    }
    projection->Setup(this);
    physics->isSim = true;
    physics->Setup();
    return b;
}

std::vector<engine::Vec3> PhysicsProjector::ProjectShot(const engine::Vec3& spawnPos,
                                                        const engine::Vec3& shootForce) {
    return SimShot(spawnPos, shootForce);
}

std::vector<engine::Vec3> PhysicsProjector::SimShot(const engine::Vec3& spawnPos,
                                                    const engine::Vec3& shootForce) {
    std::vector<engine::Vec3> positions;
    if (!PredictionReady()) return positions;
    ball = &SpawnBall(projectionBallTemplate, spawnPos);
    ball->GetComponent<engine::Rigidbody>()->AddForce(shootForce, engine::ForceMode::VelocityChange);
    hit = false;
    physicsChanged = false;
    lastSwaps_ = 0;
    positions.reserve(static_cast<size_t>(physicsSteps) + 1);
    positions.push_back(ball->transform().localPosition());
    const float step = engine::Time::fixedDeltaTime() * PhysicsSim::timeScale;
    for (int i = 0; i < physicsSteps; ++i) {
        positions.push_back(ball->transform().localPosition());
        if (physicsChanged) {
            auto* body = ball->GetComponent<engine::Rigidbody>();
            const engine::Vec3 velocity = body->velocity();
            const engine::Vec3 position = ball->transform().localPosition();
            ball->GetComponent<engine::Collider>()->SetEnabled(false);
            engine::Destroy(ball);
            if (projectionBallTemplates.empty())
                throw std::logic_error("PhysicsProjector has no per-surface balls");
            const engine::ObjectTemplate* chosen = &projectionBallTemplates.front().ballTemplate;
            for (const auto& t : projectionBallTemplates) {
                if (t.surface == newBallTexturePhysics) {
                    chosen = &t.ballTemplate;
                    break;
                }
            }
            ball = &SpawnBall(*chosen, position);
            // A stand-in for a surface without a prepared ball takes that surface as its own, or
            // every later touchdown on it would swap the ball again.
            ball->GetComponent<GolfBallPhysics>()->currTexturePhysics = newBallTexturePhysics;
            auto* newBody = ball->GetComponent<engine::Rigidbody>();
            newBody->angularDrag = newBallTexturePhysics->angularDrag;
            newBody->AddForce(velocity, engine::ForceMode::VelocityChange);
            physicsChanged = false;
            ++lastSwaps_;
        }
        predictionPhysics->Step(step);
    }
    ball->GetComponent<engine::Collider>()->SetEnabled(false);
    engine::Destroy(ball);
    ball = nullptr;
    return positions;
}

void PhysicsProjector::ReportPhysicsChange(const std::shared_ptr<TexturePhysics>& newTexturePhysics) {
    if (!newTexturePhysics || !ball) return;
    const auto* physics = ball->GetComponent<GolfBallPhysics>();
    if (physics && physics->currTexturePhysics == newTexturePhysics) return;
    physicsChanged = true;
    newBallTexturePhysics = newTexturePhysics;
}

}  // namespace swingshot
