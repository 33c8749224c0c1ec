#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "course/TexturePhysics.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
struct PhysicMaterial;
class Rigidbody;
class Terrain;
}  // namespace engine

namespace swingshot {

/// Gives a struck ball the drag, angular drag and material of the terrain surface under it, and
/// cuts its horizontal speed on every terrain contact.
class GolfBallPhysics : public engine::Component {
public:
    /// The ball's body and collider; taken from the same object by Setup.
    engine::Rigidbody* rb = nullptr;
    engine::Collider* coll = nullptr;
    /// Known surfaces, searched in order. Scene data.
    std::vector<std::shared_ptr<TexturePhysics>> texturePhysics;
    /// The surface last applied to the ball.
    std::shared_ptr<TexturePhysics> currTexturePhysics;
    /// Only z is used: horizontal velocity × (1 + spin.z) on every terrain contact.
    engine::Vec3 spin{0, 0, -0.5f};
    /// Set on simulated balls.
    bool isSim = false;
    /// Struck at least once; never cleared.
    bool hasHit = false;

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Takes `rb` and `coll` from the same object.
    void Setup();
    /// Applies the surface under the ball (a 5 m ray straight down onto a terrain).
    void CheckGroundPhysics();
    /// Dominant layer texture of `terrain` at `point`; empty outside it.
    static std::string GetTerrainTexture(const engine::Terrain& terrain, const engine::Vec3& point);
    /// First record whose texture is `terrainTex`, or null.
    std::shared_ptr<TexturePhysics> MatchTerrainPhysics(const std::string& terrainTex) const;
    void MatchTerrainAndSetPhysics(const std::string& terrainTex);
    std::shared_ptr<TexturePhysics> GetTexturePhysicsFromPoint(const engine::Terrain& terrain,
                                                               const engine::Vec3& point) const;
    void SetPhysicsBasedOnPoint(const engine::Terrain& terrain, const engine::Vec3& point);
    /// Applies one record.
    void SetPhysics(const std::shared_ptr<TexturePhysics>& record);

private:
    /// What the last ground check started from and left on the ball.
    struct GroundCheck {
        engine::Vec3 origin{0};
        float drag = 0;
        float angularDrag = 0;
        std::shared_ptr<TexturePhysics> surface;
        std::shared_ptr<engine::PhysicMaterial> material;
    };
    /// Whether the ball lies where the last check was made, with what that check left on it:
    /// the same ray would find the same surface and change nothing.
    bool UnmovedSinceLastCheck() const;
    void RememberCheck(const engine::Vec3& origin);

    std::optional<GroundCheck> lastCheck_;
};

}  // namespace swingshot
