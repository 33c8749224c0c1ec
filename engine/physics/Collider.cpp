/*
 * Keeps a collider's membership of its scene's physics world in step with its component state. A
 * set state_->world marks membership and guards against joining or leaving twice. Changes of
 * trigger or silent state go through Rejoin, while shape changes only mark the shape dirty.
 */
#include "engine/physics/Collider.h"

#include <stdexcept>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

using namespace physics_internal;

namespace {
uint64_t gNextSerial = 1;
}

Collider::Collider() : serial_(gNextSerial++), state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() {
    if (state_->world) state_->world->RemoveCollider(*this, false);
}

void Collider::SetMaterial(std::shared_ptr<PhysicMaterial> material) {
    material_ = std::move(material);
    // A resting body may slide on the new surface.
    if (state_->world) state_->world->WakeAll();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    Rejoin([&] {
        isTrigger_ = trigger;
        // Keeps the rule that only a trigger is silent, and does so before the collider joins
        // again.
        if (!trigger) isSilent_ = false;
    });
}

void Collider::SetSilent(bool silent) {
    if (silent == isSilent_) return;
    // Asking a solid collider for false never gets here, since isSilent_ is already false.
    if (silent && !isTrigger_) {
        throw std::logic_error("collider on '" + gameObject().name + "': only a trigger can be silent");
    }
    // Its pairs are made again, so that none keeps points computed before.
    Rejoin([&] { isSilent_ = silent; });
}

void Collider::Rejoin(const std::function<void()>& change) {
    WorldImpl* w = state_->world;
    if (w) w->RemoveCollider(*this);
    change();
    // A collider that was in no world just takes the change and joins later through OnEnable.
    if (w && ShouldBeLive(*this) && !state_->world) PhysicsWorld::Of(gameObject().scene()).impl().AddCollider(*this);
}

const PhysicMaterial& Collider::material() const {
    static const PhysicMaterial kDefault;
    return material_ ? *material_ : kDefault;
}

// The stored body counts only while the collider is in a world.
Rigidbody* Collider::attachedRigidbody() const { return state_->world ? state_->body : nullptr; }

PhysicsWorld* Collider::world() const { return state_->world ? &state_->world->owner : nullptr; }

void Collider::OnEnable() {
    if (!state_->world) PhysicsWorld::Of(gameObject().scene()).impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (state_->world) state_->world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    // Dropped even outside a world, so that no spare made from the old parameters remains.
    state_->spareShape.reset();
    if (state_->world) state_->world->MarkShapeDirty(*this);
}

}  // namespace engine
