#include "course/ProjectionBall.h"

#include "course/GolfBallPhysics.h"
#include "course/PhysicsProjector.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Terrain.h"

namespace swingshot {

void ProjectionBall::OnCollisionEnter(const engine::Collision& collision) {
    if (!physicsProjector) return;
    physicsProjector->ReportBallCollision();
    // The surface comes from the ground's own contact: a trigger copy of the ground would make
    // Bullet test every step against the height field twice.
    const auto* terrain =
        collision.gameObject ? collision.gameObject->GetComponent<engine::Terrain>() : nullptr;
    const auto* physics = terrain ? GetComponent<GolfBallPhysics>() : nullptr;
    if (!physics) return;
    physicsProjector->ReportPhysicsChange(
        physics->GetTexturePhysicsFromPoint(*terrain, transform().position()));
}

}  // namespace swingshot
