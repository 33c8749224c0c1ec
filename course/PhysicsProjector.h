#pragma once
#include <memory>
#include <vector>

#include "course/TexturePhysics.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"

namespace engine {
class Collider;
class PhysicsWorld;
class Rigidbody;
class Scene;
}  // namespace engine

namespace swingshot {

class GolfBallPhysics;
class Map;

/// The off-screen shot simulation: a separate physics world in the additively loaded scene
/// "PhysicsGameScene", holding a collide-only copy of the course, in which a shot is played out
/// in one go. Positions in and out are relative to the prediction scene's root, whose space
/// matches the match scene's world.
class PhysicsProjector : public engine::Component {
public:
    /// Name of the prediction scene.
    static constexpr const char* kSceneName = "PhysicsGameScene";
    /// The one projector; set when created.
    static PhysicsProjector* instance;

    /// The prediction scene and its world, once loaded.
    engine::Scene* predictionScene = nullptr;
    engine::PhysicsWorld* predictionPhysics = nullptr;
    /// Parent of everything placed in the prediction scene (the object named "Root").
    engine::Transform* root = nullptr;
    /// The simulated ball, made once on the first simulation and kept (out of the world)
    /// between them; every simulation starts it in the state the template gives it. Scene data.
    engine::ObjectTemplate projectionBallTemplate;
    /// Steps per simulation.
    int physicsSteps = 50;
    /// The simulated ball touched something in the current simulation.
    bool hit = false;
    /// The course copy in the prediction scene.
    engine::GameObject* predictLevel = nullptr;
    /// The simulated ball while a simulation runs, else null.
    engine::GameObject* ball = nullptr;
    /// A surface change was reported and not yet applied.
    bool physicsChanged = false;
    std::shared_ptr<TexturePhysics> newBallTexturePhysics;

    /// Registers the instance, switches automatic stepping off, loads the prediction scene.
    void Awake() override;
    void OnDestroy() override;
    /// Picks up the prediction scene once it has loaded (and places a course waiting for it).
    void Update() override;

    /// Same as SimShot.
    std::vector<engine::Vec3> ProjectShot(const engine::Vec3& spawnPos, const engine::Vec3& shootForce);
    /// Plays a shot from `spawnPos` with velocity `shootForce`: `physicsSteps` + 1 positions, the
    /// first two the start. Empty while the prediction scene is not loaded yet. A touchdown on a
    /// terrain gives the ball that surface's physics (drag, angular drag, material) from the next
    /// step on.
    std::vector<engine::Vec3> SimShot(const engine::Vec3& spawnPos, const engine::Vec3& shootForce);
    /// Places a collide-only copy of `level` (its course without the greens, whose rings and holes
    /// simulated balls ignore, and without trigger volumes) under the root; applied once the
    /// prediction scene has loaded.
    void SetCurrLevel(const Map& level);
    void ClearCurrLevel();
    /// Requests a surface change of the simulated ball (ignored for none or the current surface).
    void ReportPhysicsChange(const std::shared_ptr<TexturePhysics>& newTexturePhysics);
    void ReportBallCollision() { hit = true; }
    /// Surface swaps made during the last simulation.
    int lastSwapCount() const { return lastSwaps_; }

private:
    /// The kept simulated ball, made from the template the first time.
    engine::GameObject& SimBall();
    /// Puts the kept ball back in the world at `localPosition` with `velocity` and the
    /// template's surface.
    void PlaceSimBall(engine::GameObject& b, const engine::Vec3& localPosition, const engine::Vec3& velocity);
    void ApplyLevel();
    bool PredictionReady();

    const Map* pendingLevel_ = nullptr;
    engine::Ref<engine::Component> pendingLevelRef_;
    int lastSwaps_ = 0;
    engine::Ref<engine::GameObject> simBall_;
    // Its parts, valid while simBall_ is.
    engine::Rigidbody* simBody_ = nullptr;
    engine::Collider* simCollider_ = nullptr;
    GolfBallPhysics* simPhysics_ = nullptr;
    // What the template gives the ball, restored at the start of every simulation.
    float startDrag_ = 0;
    float startAngularDrag_ = 0;
    std::shared_ptr<engine::PhysicMaterial> startMaterial_;
    std::shared_ptr<TexturePhysics> startSurface_;
};

}  // namespace swingshot
