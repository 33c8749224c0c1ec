/*
 * Gives the ball the rolling behaviour of the ground it is over. Once hasHit is set, physics steps
 * cast a ray down, take the terrain's dominant texture at the hit, and copy the first matching
 * record's drag, angular drag and material onto the body and collider. Without a terrain or a
 * matching record the previous surface stays in force. A snapshot taken after each check lets
 * later steps skip the ray until something changes. Terrain contacts separately scale the
 * horizontal velocity.
 */
#include "course/GolfBallPhysics.h"

#include <stdexcept>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/scene/Layers.h"

namespace swingshot {

void GolfBallPhysics::Start() {
    Setup();
}

void GolfBallPhysics::Setup() {
    rb = GetComponent<engine::Rigidbody>();
    coll = GetComponent<engine::Collider>();
    if (!rb || !coll)
        throw std::logic_error("ball '" + gameObject().name + "' needs a Rigidbody and a Collider");
}

void GolfBallPhysics::FixedUpdate() {
    // A ball at rest (most of a round: it waits for the others once it stops) lies on what the
    // last ray found, so nothing can have come between it and the ground.
    if (hasHit && !UnmovedSinceLastCheck()) CheckGroundPhysics();
}

void GolfBallPhysics::CheckGroundPhysics() {
    engine::PhysicsWorld* world = rb ? rb->world() : nullptr;
    if (!world) return;
    engine::RaycastHit hit;
    const engine::Vec3 origin = transform().position();
    // The ball's own layer is left out: the ray starts inside its own sphere.
    const uint32_t mask = engine::Layers::kDefaultRaycastLayers & ~(1u << gameObject().layer);
    // Triggers are ignored so that a ring's trigger volume cannot be hit in place of the ground. A
    // ball more than 5 units up keeps its current surface.
    if (world->Raycast(origin, engine::Vec3(0, -1, 0), 5.0f, mask, hit, engine::QueryTriggerInteraction::Ignore)) {
        if (const auto* terrain = hit.collider->GetComponent<engine::Terrain>()) {
            MatchTerrainAndSetPhysics(GetTerrainTexture(*terrain, hit.point));
        }
    }
    // Must follow the surface change: a snapshot of the old drag or material would not match on
    // the next step and would force another ray. A miss is remembered too.
    RememberCheck(origin);
}

bool GolfBallPhysics::UnmovedSinceLastCheck() const {
    if (!lastCheck_ || !rb || !coll) return false;
    const GroundCheck& c = *lastCheck_;
    // Values are compared as well as position, so drag changed elsewhere brings a new ray even
    // when the ball has not moved.
    return c.origin == transform().position() && c.drag == rb->drag && c.angularDrag == rb->angularDrag &&
           c.surface == currTexturePhysics && c.material == coll->sharedMaterial();
}

void GolfBallPhysics::RememberCheck(const engine::Vec3& origin) {
    if (!rb || !coll) {
        lastCheck_.reset();
        return;
    }
    lastCheck_ = GroundCheck{origin, rb->drag, rb->angularDrag, currTexturePhysics, coll->sharedMaterial()};
}

std::string GolfBallPhysics::GetTerrainTexture(const engine::Terrain& terrain, const engine::Vec3& point) {
    return terrain.GetDominantTexture(point);
}

std::shared_ptr<TexturePhysics> GolfBallPhysics::MatchTerrainPhysics(const std::string& terrainTex) const {
    if (terrainTex.empty()) return nullptr;
    for (const auto& record : texturePhysics) {
        if (record && record->texture == terrainTex) return record;
    }
    return nullptr;
}

void GolfBallPhysics::MatchTerrainAndSetPhysics(const std::string& terrainTex) {
    if (auto record = MatchTerrainPhysics(terrainTex)) SetPhysics(record);
}

std::shared_ptr<TexturePhysics> GolfBallPhysics::GetTexturePhysicsFromPoint(const engine::Terrain& terrain,
                                                                            const engine::Vec3& point) const {
    return MatchTerrainPhysics(GetTerrainTexture(terrain, point));
}

void GolfBallPhysics::SetPhysicsBasedOnPoint(const engine::Terrain& terrain, const engine::Vec3& point) {
    MatchTerrainAndSetPhysics(GetTerrainTexture(terrain, point));
}

void GolfBallPhysics::SetPhysics(const std::shared_ptr<TexturePhysics>& record) {
    // Lets a surface be applied before Start has run; Setup throws if a component is missing. The
    // record must not be null, which MatchTerrainAndSetPhysics ensures by calling only on a match.
    if (!rb || !coll) Setup();
    rb->drag = record->drag;
    rb->angularDrag = record->angularDrag;
    coll->SetMaterial(record->physicsMaterial);
    currTexturePhysics = record;
}

void GolfBallPhysics::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->GetComponent<engine::Terrain>()) return;
    if (!rb) Setup();
    const engine::Vec3 v = rb->velocity();
    // With the default spin.z of -0.5, k is 0.5, so a velocity of (4, -3, 10) becomes (2, -3, 5).
    // The vertical part is kept.
    const float k = 1.0f + spin.z;
    rb->SetVelocity(engine::Vec3(v.x * k, v.y, v.z * k));
}

}  // namespace swingshot
