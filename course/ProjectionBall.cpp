#include "course/ProjectionBall.h"

#include "course/GolfBallPhysics.h"
#include "course/PhysicsProjector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Terrain.h"

namespace swingshot {

void ProjectionBall::OnCollisionEnter(const engine::Collision&) {
    if (physicsProjector) physicsProjector->ReportBallCollision();
}

void ProjectionBall::OnTriggerEnter(engine::Collider& other) {
    const auto* terrain = other.GetComponent<engine::Terrain>();
    if (!terrain || !PhysicsProjector::instance) return;
    const auto* physics = GetComponent<GolfBallPhysics>();
    if (!physics) return;
    PhysicsProjector::instance->ReportPhysicsChange(
        physics->GetTexturePhysicsFromPoint(*terrain, transform().position()));
}

}  // namespace swingshot
