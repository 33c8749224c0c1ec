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
    // The copy's rocks and moving obstacles move between simulations, a few at a time.
    predictionPhysics->SetInPlaceStaticMoves(true);
    // A simulation reads the ball from its body between steps; its transform is brought up to
    // date only for its contact handlers and when it leaves the world.
    predictionPhysics->SetDeferredPoseWrites(true);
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
    // Moving obstacles stand still during a simulation: as static pieces placed where they are
    // (their motion falls back to moving the transform), they spare every step the work Bullet
    // does for kinematic bodies, and the world holds only the ball that moves.
    for (auto* body : copy.GetComponentsInChildren<engine::Rigidbody>(true)) {
        if (body->isKinematic()) body->SetEnabled(false);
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

engine::GameObject& PhysicsProjector::SimBall() {
    if (engine::GameObject* kept = simBall_.Get()) return *kept;
    engine::GameObject& b = projectionBallTemplate.Instantiate(*root);
    auto* projection = b.GetComponent<ProjectionBall>();
    auto* physics = b.GetComponent<GolfBallPhysics>();
    auto* body = b.GetComponent<engine::Rigidbody>();
    auto* collider = b.GetComponent<engine::Collider>();
    if (!projection || !physics || !body || !collider) {
        throw std::logic_error("simulated ball template '" + projectionBallTemplate.name() +
                               "' needs ProjectionBall, GolfBallPhysics, a Rigidbody and a Collider");
    }
    projection->Setup(this);
    physics->isSim = true;
    physics->Setup();
    // Out of the world between simulations; every simulation starts it from the template's state.
    b.SetActive(false);
    simBall_ = engine::Ref<engine::GameObject>(&b);
    simBody_ = body;
    simCollider_ = collider;
    simPhysics_ = physics;
    startDrag_ = body->drag;
    startAngularDrag_ = body->angularDrag;
    startMaterial_ = collider->sharedMaterial();
    startSurface_ = physics->currTexturePhysics;
    return b;
}

void PhysicsProjector::PlaceSimBall(engine::GameObject& b, const engine::Vec3& localPosition,
                                    const engine::Vec3& velocity) {
    simBody_->drag = startDrag_;
    simBody_->angularDrag = startAngularDrag_;
    simCollider_->SetMaterial(startMaterial_);
    simPhysics_->currTexturePhysics = startSurface_;
    b.transform().SetLocalPosition(localPosition);
    b.transform().SetLocalRotation(engine::Quat(1, 0, 0, 0));
    // Set while out of the world: the body enters it with exactly this motion.
    simBody_->SetVelocity(velocity);
    simBody_->SetAngularVelocity(engine::Vec3(0));
    b.SetActive(true);
}

std::vector<engine::Vec3> PhysicsProjector::ProjectShot(const engine::Vec3& spawnPos,
                                                        const engine::Vec3& shootForce) {
    return SimShot(spawnPos, shootForce);
}

std::vector<engine::Vec3> PhysicsProjector::SimShot(const engine::Vec3& spawnPos,
                                                    const engine::Vec3& shootForce) {
    std::vector<engine::Vec3> positions;
    if (!PredictionReady()) return positions;
    ball = &SimBall();
    PlaceSimBall(*ball, spawnPos, shootForce);
    hit = false;
    physicsChanged = false;
    lastSwaps_ = 0;
    positions.reserve(static_cast<size_t>(physicsSteps) + 1);
    const engine::Vec3 start = ball->transform().localPosition();
    positions.push_back(start);
    const float step = engine::Time::fixedDeltaTime() * PhysicsSim::timeScale;
    // In root space as the ball's transform would hold it, read from the body itself.
    const engine::Mat4 toRoot = root->worldToLocalMatrix();
    for (int i = 0; i < physicsSteps; ++i) {
        positions.push_back(i == 0 ? start : engine::Vec3(toRoot * engine::Vec4(simBody_->position(), 1)));
        if (physicsChanged) {
            // The same ball takes on the surface, as a struck ball does: its contact goes on, so
            // the touchdown's speed cut is not made a second time.
            simPhysics_->SetPhysics(newBallTexturePhysics);
            physicsChanged = false;
            ++lastSwaps_;
        }
        predictionPhysics->Step(step);
    }
    ball->SetActive(false);
    ball = nullptr;
    return positions;
}

void PhysicsProjector::ReportPhysicsChange(const std::shared_ptr<TexturePhysics>& newTexturePhysics) {
    if (!newTexturePhysics || !ball) return;
    if (simPhysics_->currTexturePhysics == newTexturePhysics) return;
    physicsChanged = true;
    newBallTexturePhysics = newTexturePhysics;
}

}  // namespace swingshot
