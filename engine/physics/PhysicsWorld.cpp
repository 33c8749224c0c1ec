#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

using namespace physics_internal;

namespace physics_internal {

namespace {

// Contacts this close (metres) still count as touching, so a resting body does not flicker
// between enter and exit.
constexpr float kContactOffset = 0.01f;
// Below this sliding speed (m/s) at a contact point, static friction applies.
constexpr float kStaticFrictionSpeed = 0.05f;
// Ray length used for "no limit", metres; Bullet loses precision on longer rays.
constexpr float kMaxRayLength = 1.0e5f;
// Steps between clean-ups of the inputs noted for trigger pairs that have since ended.
constexpr uint64_t kOverlapSweepSteps = 256;

struct Side {
    Collider* collider = nullptr;
    Rigidbody* body = nullptr;
    bool trigger = false;
    bool dynamic = false;
    int layer = 0;
};

Side Describe(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == kColliderObject) {
        s.collider = static_cast<Collider*>(o->getUserPointer());
        s.body = s.collider->state().body;
        s.trigger = s.collider->isTrigger();
        s.layer = s.collider->gameObject().layer;
    } else if (o->getUserIndex() == kBodyObject) {
        s.body = static_cast<Rigidbody*>(o->getUserPointer());
        s.dynamic = !s.body->isKinematic();
        s.layer = s.body->gameObject().layer;
    }
    return s;
}

bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) {
    const Side sa = Describe(a);
    const Side sb = Describe(b);
    if (!sa.collider && !sa.body) return false;
    if (!sb.collider && !sb.body) return false;
    if (sa.body && sa.body == sb.body) return false;
    if ((Physics::GetLayerCollisionMask(sa.layer) & (1u << (sb.layer & 31))) == 0) return false;
    // Triggers need a body on one side; solid contacts need something that moves by itself.
    if (sa.trigger || sb.trigger) return sa.body || sb.body;
    return sa.dynamic || sb.dynamic;
}

int LayerOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject) return static_cast<const Collider*>(o->getUserPointer())->gameObject().layer;
    return static_cast<const Rigidbody*>(o->getUserPointer())->gameObject().layer;
}

/// What may change in a pair made by ShouldCollide without its objects leaving Bullet: a kinematic
/// switch, a trigger switch or a new body re-adds the objects, which drops their pairs, but a
/// layer or the layer masks can change at any time.
bool LayersStillMeet(const btCollisionObject* a, const btCollisionObject* b) {
    return (Physics::GetLayerCollisionMask(LayerOf(a)) & (1u << (LayerOf(b) & 31))) != 0;
}

struct FilterCallback final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return ShouldCollide(static_cast<const btCollisionObject*>(p0->m_clientObject),
                             static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

bool IsSilent(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject && static_cast<const Collider*>(o->getUserPointer())->isSilent();
}

void ClearPoints(btBroadphasePair& pair) {
    if (!pair.m_algorithm) return;
    btManifoldArray manifolds;
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

/// A pair with a silent trigger: Bullet still makes its algorithm and manifold when it first meets
/// the pair (and a compound side's child pairs as they come and go), so that every other pair's
/// manifold keeps its place, but the points it finds are dropped and later steps compute nothing.
void MeetSilently(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (pair.m_algorithm && !a->getCollisionShape()->isCompound() && !b->getCollisionShape()->isCompound()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    ClearPoints(pair);
}

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    WorldImpl& impl = static_cast<Dispatcher&>(dispatcher).impl();
    // Layers can change after a pair was made: check again every step and drop stale points.
    if (!LayersStillMeet(a, b)) {
        ClearPoints(pair);
        impl.ForgetOverlap(pair);
        return;
    }
    if (IsSilent(a) || IsSilent(b)) {
        MeetSilently(pair, dispatcher, info);
        return;
    }
    if (impl.OverlapUnchanged(pair)) return;
    // Bullet skips a pair whose two sides are both asleep; only a computed pair is noted.
    const bool computes = dispatcher.needsCollision(a, b);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (computes && pair.m_algorithm) impl.OverlapComputed(pair);
}

bool IsTriggerPair(const btCollisionObject* a, const btCollisionObject* b) {
    return !a->hasContactResponse() || !b->hasContactResponse();
}

uint64_t OverlapId(const btBroadphasePair& pair) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(pair.m_pProxy0->m_uniqueId)) << 32) |
           static_cast<uint32_t>(pair.m_pProxy1->m_uniqueId);
}

Vec3 PointVelocity(const btCollisionObject* o, const btVector3& worldPoint) {
    if (const btRigidBody* rb = btRigidBody::upcast(o)) {
        return FromBt(rb->getVelocityInLocalPoint(worldPoint - rb->getCenterOfMassPosition()));
    }
    return Vec3(0);
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

bool NearlyEqual(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-6f))); }

}  // namespace

bool ShouldBeLive(const Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().destroyPending();
}

Rigidbody* FindLiveBody(const Collider& c, const WorldImpl* world) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        // A disabled body does not hold its colliders; an outer one may.
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb && world && rb->state().world == world) return rb;
    }
    return nullptr;
}

btTransform ObjectPose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

Vec3 ColliderScale(const Collider& c) {
    if (!c.usesScale()) return Vec3(1);
    return c.transform().lossyScale();
}

btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = c.transform();
    if (!c.usesScale()) return btTransform(btQuaternion::getIdentity(), ToBt(t.position() + c.shapeCenter()));
    const Vec3 offset = t.rotation() * (c.shapeCenter() * t.lossyScale());
    return btTransform(ToBt(t.rotation()), ToBt(t.position() + offset));
}

PairMaterial CombineMaterials(const Collider& ca, const Collider& cb) {
    const PhysicMaterial& ma = ca.material();
    const PhysicMaterial& mb = cb.material();
    return {&ma, &mb, CombinePhysicMaterialValues(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine)};
}

void ApplyMaterial(btManifoldPoint& cp, const btCollisionObject* a, const btCollisionObject* b, const PairMaterial& m) {
    const btVector3 p = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
    const Vec3 rel = PointVelocity(a, p) - PointVelocity(b, p);
    const Vec3 n = FromBt(cp.m_normalWorldOnB);
    const Vec3 tangential = rel - n * glm::dot(rel, n);
    const bool sliding = glm::length(tangential) >= kStaticFrictionSpeed;
    const PhysicMaterial& ma = *m.a;
    const PhysicMaterial& mb = *m.b;
    cp.m_combinedFriction = CombinePhysicMaterialValues(sliding ? ma.dynamicFriction : ma.staticFriction,
                                                        ma.frictionCombine,
                                                        sliding ? mb.dynamicFriction : mb.staticFriction,
                                                        mb.frictionCombine);
    cp.m_combinedRestitution = m.restitution;
}

void Broadphase::setAabb(btBroadphaseProxy* p, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(p);
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!inPlace || proxy->stage != STAGECOUNT || !object->isStaticOrKinematicObject()) {
        btDbvtBroadphase::setAabb(p, aabbMin, aabbMax, dispatcher);
        return;
    }
    // Unchanged bounds meet no new pair.
    if (aabbMin == proxy->m_aabbMin && aabbMax == proxy->m_aabbMax) return;
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    m_sets[FIXED_SET].update(proxy->leaf, volume);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // New overlaps at once, as the base class finds them for a move; pairs that ended are
    // dropped by its next clean-up.
    struct NewPairs final : btDbvt::ICollide {
        Broadphase* broadphase;
        btDbvtProxy* moved;
        void Process(const btDbvtNode* n) override {
            auto* other = static_cast<btDbvtProxy*>(n->data);
            if (other == moved) return;
            broadphase->m_paircache->addOverlappingPair(moved, other);
            ++broadphase->m_newpairs;
        }
    } pairs;
    pairs.broadphase = this;
    pairs.moved = proxy;
    m_sets[FIXED_SET].collideTV(m_sets[FIXED_SET].m_root, volume, pairs);
    m_sets[DYNAMIC_SET].collideTV(m_sets[DYNAMIC_SET].m_root, volume, pairs);
    m_needcleanup = true;
}

void DynamicsWorld::createPredictiveContacts(btScalar) {
    // Speculative contacts absorb a bounce when the gap at the start of the step is positive;
    // continuous bodies rely on the swept motion clamp instead.
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    impl_.RefreshContactMaterials();
    btDiscreteDynamicsWorld::solveConstraints(info);
}

WorldImpl::WorldImpl(PhysicsWorld& o)
    : owner(o), dispatcher(&config, *this), world(&dispatcher, &broadphase, &solver, &config, *this) {
    filter = std::make_unique<FilterCallback>();
    world.getPairCache()->setOverlapFilterCallback(filter.get());
    dispatcher.setNearCallback(&NearCallback);
    world.setGravity(ToBt(gravity));
    // Static colliders update their bounds when they move; no need to refresh all every step.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_restitutionVelocityThreshold = owner.bounceThreshold;
}

WorldImpl::~WorldImpl() {
    // Objects are destroyed before scene services, so everything should be gone; detach what
    // remains so Bullet never points at freed memory.
    unloading = true;
    while (!joints.empty()) RemoveJoint(*joints.back());
    while (!bodies.empty()) RemoveBody(*bodies.back());
    while (!colliders.empty()) RemoveCollider(*colliders.back());
}

bool WorldImpl::OneCollider(const btCollisionObject* object) {
    if (object->getUserIndex() != kBodyObject) return true;
    const BodyState& s = static_cast<const Rigidbody*>(object->getUserPointer())->state();
    return s.direct || s.colliders.size() <= 1;
}

Collider* WorldImpl::ResolveCollider(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const BodyState& s = static_cast<Rigidbody*>(object->getUserPointer())->state();
    if (s.colliders.empty()) return nullptr;
    if (s.direct || childIndex < 0 || childIndex >= static_cast<int>(s.colliders.size())) return s.colliders[0];
    return s.colliders[static_cast<size_t>(childIndex)];
}

bool WorldImpl::OverlapUnchanged(const btBroadphasePair& pair) {
    if (!pair.m_algorithm) return false;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!IsTriggerPair(a, b)) return false;
    const auto it = overlapInputs.find(OverlapId(pair));
    if (it == overlapInputs.end()) return false;
    OverlapInputs& last = it->second;
    last.metAtStep = steps;
    return last.shape0 == a->getCollisionShape() && last.shape1 == b->getCollisionShape() &&
           last.pose0 == a->getWorldTransform() && last.pose1 == b->getWorldTransform();
}

void WorldImpl::OverlapComputed(const btBroadphasePair& pair) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!IsTriggerPair(a, b) || a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound()) return;
    overlapInputs[OverlapId(pair)] = {a->getWorldTransform(), b->getWorldTransform(), a->getCollisionShape(),
                                      b->getCollisionShape(), steps};
}

void WorldImpl::ForgetOverlap(const btBroadphasePair& pair) { overlapInputs.erase(OverlapId(pair)); }

void WorldImpl::ForgetEndedOverlaps() {
    // Every pair Bullet holds is met every step: a record not met in this one belongs to a pair
    // that ended.
    std::erase_if(overlapInputs, [this](const auto& entry) { return entry.second.metAtStep != steps; });
}

void WorldImpl::ApplyWake() {
    wakeRequested = false;
    for (Rigidbody* b : bodies) {
        BodyState& s = b->state();
        if (!s.body) continue;
        if (b->isKinematic()) {
            s.awakeSteps = 1;
            s.body->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            s.body->activate(true);
        }
    }
}

// ---- colliders ---------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
    ColliderState& s = c.state();
    if (s.world) throw std::logic_error("collider on '" + c.gameObject().name + "' is already in a world");
    s.world = this;
    s.transform = &c.transform();
    s.appliedScale = ColliderScale(c);
    if (s.spareShape && s.spareScale == s.appliedScale) s.shape = std::move(s.spareShape);
    else s.shape = c.CreateShape(s.appliedScale);
    s.spareShape.reset();
    s.shapeResources = c.shapeResources();
    s.shapeDirty = false;
    s.syncedVersion = c.transform().worldVersion();
    colliders.push_back(&c);
    watch.push_back({s.transform, s.syncedVersion});
    c.transform().AddWatcher();
    Rigidbody* body = FindLiveBody(c, this);
    s.body = body;
    if (body && !c.isTrigger()) {
        if (!c.supportsDynamicBody() && !body->isKinematic()) {
            Log::Error("collider on '" + c.gameObject().name +
                       "' cannot move with a non-kinematic body (concave mesh or terrain); it stays static");
            s.body = nullptr;
            AddStandalone(c);
            return;
        }
        AttachToBody(c, *body);
    } else {
        AddStandalone(c);
    }
}

void WorldImpl::AddStandalone(Collider& c) {
    ColliderState& s = c.state();
    s.ridesOnBody = FindLiveBody(c, this) != nullptr;
    if (s.ridesOnBody) ++ridingStandalones;
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setWorldTransform(ColliderWorldPose(c));
    s.object->setUserPointer(&c);
    s.object->setUserIndex(kColliderObject);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    // Inactive, so Bullet does not refresh its bounds every step; we do when it moves.
    s.object->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    WakeAll();
}

void WorldImpl::AttachToBody(Collider& c, Rigidbody& b) {
    b.state().colliders.push_back(&c);
    // A body being added builds its shape once, when it enters Bullet.
    if (b.state().body->isInWorld()) RebuildBody(b);
}

void WorldImpl::RemoveCollider(Collider& c, bool notify) {
    ColliderState& s = c.state();
    if (s.world != this) return;
    // End its pairs first, so that handlers see a consistent world.
    std::vector<PendingEvent> exits;
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->second.a.Unchecked() == &c || it->second.b.Unchecked() == &c) {
            if (it->second.trigger) exits.push_back(MakeEvent(PendingEvent::TriggerExit, it->first, it->second));
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
    if (s.object) {
        world.removeCollisionObject(s.object.get());
        s.object.reset();
        if (s.ridesOnBody) --ridingStandalones;
        s.ridesOnBody = false;
    } else if (s.body) {
        auto& list = s.body->state().colliders;
        std::erase(list, &c);
        RebuildBody(*s.body);
    }
    s.body = nullptr;
    // A sphere, box or capsule depends on nothing but the collider's own values and scale.
    const int type = s.shape->getShapeType();
    if (!s.shapeDirty && (type == SPHERE_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE ||
                          type == CAPSULE_SHAPE_PROXYTYPE)) {
        s.spareShape = std::move(s.shape);
        s.spareScale = s.appliedScale;
    }
    s.shape.reset();
    s.shapeResources.reset();
    s.world = nullptr;
    const auto at = std::find(colliders.begin(), colliders.end(), &c);
    watch.erase(watch.begin() + (at - colliders.begin()));
    colliders.erase(at);
    c.transform().RemoveWatcher();
    WakeAll();
    if (notify && !unloading) Deliver(exits);
}

void WorldImpl::MarkShapeDirty(Collider& c) {
    c.state().shapeDirty = true;
    anyShapeDirty = true;
}

// ---- bodies --------------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& b) {
    BodyState& s = b.state();
    if (s.world) throw std::logic_error("rigid body on '" + b.gameObject().name + "' is already in a world");
    s.world = this;
    bodies.push_back(&b);
    b.transform().AddWatcher();
    s.poseUnwritten = false;
    if (s.spare) {
        // A body exactly as a new one, in the storage of the last.
        std::destroy_at(s.spare.get());
        std::construct_at(s.spare.get(), b.mass(), nullptr, &emptyShape, btVector3(0, 0, 0));
        s.body = std::move(s.spare);
    } else {
        s.body = std::make_unique<btRigidBody>(b.mass(), nullptr, &emptyShape, btVector3(0, 0, 0));
    }
    s.body->setUserPointer(&b);
    s.body->setUserIndex(kBodyObject);
    s.body->setDamping(0, 0);
    // Gravity is set per body every step; no gyroscopic term (zero for a ball anyway).
    s.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
    const btTransform pose = ObjectPose(b.transform());
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    s.syncedVersion = b.transform().worldVersion();
    // Colliders of this subtree that were static (or on an outer body) now move with it. Solid
    // ones still waiting to be enabled with it (the body's object switched on) join before it
    // enters Bullet, so it enters once with its shape instead of being rebuilt for each.
    std::vector<Collider*> adopt;
    std::vector<Collider*> join;
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>()) {
        if (FindLiveBody(*c, this) != &b) continue;
        if (c->state().world == this && c->state().body != &b) adopt.push_back(c);
        if (!c->state().world && ShouldBeLive(*c) && !c->isTrigger() && (c->supportsDynamicBody() || b.isKinematic())) {
            join.push_back(c);
        }
    }
    for (Collider* c : join) AddCollider(*c);
    if (join.empty()) AddBodyToBullet(b);
    else RebuildBody(b);
    if (!b.isKinematic()) {
        s.body->setLinearVelocity(ToBt(s.velocity));
        s.body->setAngularVelocity(ToBt(s.angularVelocity));
    }
    for (Collider* c : adopt) {
        RemoveCollider(*c);
        if (ShouldBeLive(*c)) AddCollider(*c);
    }
    RefreshJoints();
}

void WorldImpl::RemoveBody(Rigidbody& b, bool notify) {
    BodyState& s = b.state();
    if (s.world != this) return;
    // It leaves where Bullet has it (a body being torn down is not written to).
    if (notify && !unloading) WritePoses();
    for (CharacterJoint* j : std::vector<CharacterJoint*>(joints)) {
        if (j->state().bodyA == &b || j->state().bodyB == &b) RemoveJointConstraint(*j);
    }
    s.velocity = FromBt(s.body->getLinearVelocity());
    s.angularVelocity = FromBt(s.body->getAngularVelocity());
    world.removeRigidBody(s.body.get());
    std::erase(bodies, &b);
    b.transform().RemoveWatcher();
    // Detach before the colliders go back in, so they do not attach to this body again.
    s.world = nullptr;
    std::vector<Collider*> attached;
    for (Collider* c : colliders) {
        if (c->state().body == &b) attached.push_back(c);
    }
    s.colliders.clear();
    s.spare = std::move(s.body);
    s.compound.reset();
    for (Collider* c : attached) {
        RemoveCollider(*c, notify);
        if (notify && !unloading && ShouldBeLive(*c) && !c->state().world) {
            PhysicsWorld::Of(c->gameObject().scene()).impl().AddCollider(*c);
        }
    }
    WakeAll();
    RefreshJoints();
}

void WorldImpl::RemoveBodyFromBullet(Rigidbody& b) { world.removeRigidBody(b.state().body.get()); }

void WorldImpl::AddBodyToBullet(Rigidbody& b) {
    BodyState& s = b.state();
    btRigidBody& rb = *s.body;
    if (b.isKinematic()) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
        s.awakeSteps = 1;
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (s.colliders.empty()) {
            // No shape: inertia of a solid sphere of radius 0.5 so the body can still turn.
            const btScalar i = 0.4f * b.mass() * 0.25f;
            inertia = btVector3(i, i, i);
        } else {
            rb.getCollisionShape()->calculateLocalInertia(b.mass(), inertia);
        }
        rb.setMassProps(b.mass(), inertia);
        // The force made from the acceleration as setGravity rounds it (setMassProps rounds it
        // another way); the steps set it again only when the acceleration changes.
        rb.setGravity(b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0);
    }
    // setMassProps(0) marks the body static; a kinematic body must not be, or Bullet never
    // derives its velocity from its moves.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    ApplyCcd(b);
    world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::ApplyCcd(Rigidbody& b) {
    btRigidBody& rb = *b.state().body;
    if (b.collisionDetectionMode() == CollisionDetectionMode::Continuous && !b.state().colliders.empty()) {
        btVector3 lo, hi;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        const btScalar r = std::max(btScalar(1e-3f), std::min(half.x(), std::min(half.y(), half.z())));
        rb.setCcdMotionThreshold(r * 0.5f);
        rb.setCcdSweptSphereRadius(r * 0.9f);
    } else {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }
}

void WorldImpl::RebuildBody(Rigidbody& b) {
    BodyState& s = b.state();
    if (!s.body) return;
    const btVector3 v = s.body->getLinearVelocity();
    const btVector3 w = s.body->getAngularVelocity();
    if (s.body->isInWorld()) RemoveBodyFromBullet(b);
    s.compound.reset();
    s.direct = false;
    if (s.colliders.empty()) {
        s.body->setCollisionShape(&emptyShape);
    } else if (s.colliders.size() == 1 && &s.colliders[0]->gameObject() == &b.gameObject() &&
               s.colliders[0]->shapeCenter() == Vec3(0)) {
        s.direct = true;
        s.body->setCollisionShape(s.colliders[0]->state().shape.get());
    } else {
        s.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(s.colliders.size()));
        const btTransform inv = ObjectPose(b.transform()).inverse();
        for (Collider* c : s.colliders) s.compound->addChildShape(inv * ColliderWorldPose(*c), c->state().shape.get());
        s.body->setCollisionShape(s.compound.get());
    }
    AddBodyToBullet(b);
    if (!b.isKinematic()) {
        s.body->setLinearVelocity(v);
        s.body->setAngularVelocity(w);
    }
}

void WorldImpl::ReapplyKinematic(Rigidbody& b) {
    BodyState& s = b.state();
    if (!s.body) return;
    RemoveBodyFromBullet(b);
    AddBodyToBullet(b);
}

// ---- joints --------------------------------------------------------------------------------

void WorldImpl::AddJoint(CharacterJoint& j) {
    if (j.state().world) throw std::logic_error("joint on '" + j.gameObject().name + "' is already in a world");
    j.state().world = this;
    joints.push_back(&j);
    RefreshJoints();
}

void WorldImpl::RemoveJoint(CharacterJoint& j) {
    if (j.state().world != this) return;
    RemoveJointConstraint(j);
    std::erase(joints, &j);
    j.state().world = nullptr;
}

void WorldImpl::RemoveJointConstraint(CharacterJoint& j) {
    JointState& s = j.state();
    if (!s.constraint) return;
    world.removeConstraint(s.constraint.get());
    s.constraint.reset();
    s.bodyA = s.bodyB = nullptr;
}

void WorldImpl::RefreshJoints() {
    for (CharacterJoint* j : joints) {
        JointState& s = j->state();
        Rigidbody* a = j->GetComponent<Rigidbody>();
        Rigidbody* b = j->connectedBody();
        const bool aOk = a && a->state().world == this;
        const bool bOk = b && b->state().world == this && b != a;
        if (s.constraint && (s.bodyA != a || s.bodyB != b || !aOk || !bOk)) RemoveJointConstraint(*j);
        if (s.constraint || !aOk || !bOk) continue;
        // Frame in A: origin at the anchor, x along the twist axis.
        const Vec3 x = SafeNormalize(j->axis);
        if (x == Vec3(0)) {
            Log::Error("CharacterJoint on '" + j->gameObject().name + "': axis is zero; joint not created");
            continue;
        }
        const Vec3 helper = std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
        const Vec3 z = glm::normalize(glm::cross(x, helper));
        const Vec3 y = glm::cross(z, x);
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const btTransform frameA(basis, ToBt(j->anchor * j->transform().lossyScale()));
        const btTransform poseA = a->state().body->getWorldTransform();
        btRigidBody& rbA = *a->state().body;
        const btTransform frameB = b->state().body->getWorldTransform().inverse() * poseA * frameA;
        auto c = std::make_unique<btConeTwistConstraint>(rbA, *b->state().body, frameA, frameB);
        c->setLimit(j->swing1Limit * kDeg2Rad, j->swing2Limit * kDeg2Rad, j->twistLimit * kDeg2Rad);
        world.addConstraint(c.get(), true);
        s.constraint = std::move(c);
        s.bodyA = a;
        s.bodyB = b;
    }
}

// ---- stepping ------------------------------------------------------------------------------

void WorldImpl::SyncCollider(Collider& c) {
    ColliderState& s = c.state();
    const uint64_t version = s.transform->worldVersion();
    if (!s.shapeDirty && version == s.syncedVersion) return;
    s.syncedVersion = version;
    const Vec3 scale = ColliderScale(c);
    const bool rebuild = s.shapeDirty || !NearlyEqual(scale, s.appliedScale);
    s.shapeDirty = false;
    if (rebuild) {
        s.appliedScale = scale;
        // The old shape (and what it points into) stays alive until Bullet no longer uses it.
        std::unique_ptr<btCollisionShape> oldShape = std::move(s.shape);
        std::shared_ptr<const void> oldResources = std::move(s.shapeResources);
        if (s.object) {
            world.removeCollisionObject(s.object.get());
            s.shape = c.CreateShape(scale);
            s.shapeResources = c.shapeResources();
            s.object->setCollisionShape(s.shape.get());
            s.object->setWorldTransform(ColliderWorldPose(c));
            world.addCollisionObject(s.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            WakeAll();
        } else if (s.body) {
            s.shape = c.CreateShape(scale);
            s.shapeResources = c.shapeResources();
            RebuildBody(*s.body);
        }
        return;
    }
    if (s.object) {
        s.object->setWorldTransform(ColliderWorldPose(c));
        world.updateSingleAabb(s.object.get());
        WakeAll();
    } else if (s.body && s.body->state().compound) {
        BodyState& bs = s.body->state();
        const auto it = std::find(bs.colliders.begin(), bs.colliders.end(), &c);
        const int index = static_cast<int>(it - bs.colliders.begin());
        const btTransform local = ObjectPose(s.body->transform()).inverse() * ColliderWorldPose(c);
        const btTransform& old = bs.compound->getChildTransform(index);
        if (!(local.getOrigin() - old.getOrigin()).fuzzyZero() || local.getRotation().angleShortestPath(old.getRotation()) > 1e-5f) {
            bs.compound->updateChildTransform(index, local, true);
        }
    }
}

void WorldImpl::SyncBody(Rigidbody& b) {
    BodyState& s = b.state();
    const uint64_t version = b.transform().worldVersion();
    if (version == s.syncedVersion) return;
    s.syncedVersion = version;
    // Moved from code: a teleport, with no velocity from the jump.
    const btTransform pose = ObjectPose(b.transform());
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    world.updateSingleAabb(s.body.get());
    if (b.isKinematic()) {
        s.awakeSteps = 1;
        s.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        s.body->activate(true);
    }
}

void WorldImpl::Sync() {
    if (!anyShapeDirty && Transform::LatestWatchedVersion() == syncedLatest) return;
    for (Rigidbody* b : bodies) SyncBody(*b);
    const bool all = anyShapeDirty;
    anyShapeDirty = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
        if (all || watch[i].transform->worldVersion() != watch[i].version) {
            SyncCollider(*colliders[i]);
            watch[i].version = colliders[i]->state().syncedVersion;
        }
    }
    syncedLatest = Transform::LatestWatchedVersion();
}

void WorldImpl::RefreshContactMaterials() {
    // Every point the solver will use gets its friction and bounce here, new ones included, so
    // Bullet's own combination at the point's creation needs no callback of ours. A trigger's
    // points are never solved.
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->hasContactResponse() || !o1->hasContactResponse() || m->getNumContacts() == 0) continue;
        // With one collider on each side the pair's materials are combined once for all points.
        if (OneCollider(o0) && OneCollider(o1)) {
            const Collider* a = ResolveCollider(o0, -1);
            const Collider* b = ResolveCollider(o1, -1);
            if (!a || !b) continue;
            const PairMaterial pair = CombineMaterials(*a, *b);
            for (int k = 0; k < m->getNumContacts(); ++k) ApplyMaterial(m->getContactPoint(k), o0, o1, pair);
            continue;
        }
        for (int k = 0; k < m->getNumContacts(); ++k) {
            btManifoldPoint& p = m->getContactPoint(k);
            const Collider* a = ResolveCollider(o0, p.m_index0);
            const Collider* b = ResolveCollider(o1, p.m_index1);
            if (a && b) ApplyMaterial(p, o0, o1, CombineMaterials(*a, *b));
        }
    }
}

void WorldImpl::Step(float dt) {
    Sync();
    if (wakeRequested) ApplyWake();
    const btVector3 g = ToBt(gravity);
    for (Rigidbody* b : bodies) {
        BodyState& s = b->state();
        btRigidBody& rb = *s.body;
        if (b->isKinematic()) {
            if (s.hasMovePosition || s.hasMoveRotation) {
                btTransform target = rb.getWorldTransform();
                if (s.hasMovePosition) target.setOrigin(ToBt(s.movePosition));
                if (s.hasMoveRotation) target.setRotation(ToBt(s.moveRotation));
                // Bullet derives the kinematic velocity from the previous to this pose.
                rb.setWorldTransform(target);
                rb.forceActivationState(DISABLE_DEACTIVATION);
                s.awakeSteps = 1;
            } else if (s.awakeSteps > 0) {
                --s.awakeSteps;
            } else if (rb.getActivationState() != ISLAND_SLEEPING) {
                // Not moving this step: at rest, and Bullet need not track it.
                rb.setLinearVelocity(btVector3(0, 0, 0));
                rb.setAngularVelocity(btVector3(0, 0, 0));
                rb.setInterpolationWorldTransform(rb.getWorldTransform());
                rb.forceActivationState(ISLAND_SLEEPING);
            }
            s.pendingAcceleration = s.pendingAngularAcceleration = Vec3(0);
            continue;
        }
        if (s.hasMovePosition || s.hasMoveRotation) {
            btTransform target = rb.getWorldTransform();
            if (s.hasMovePosition) target.setOrigin(ToBt(s.movePosition));
            if (s.hasMoveRotation) target.setRotation(ToBt(s.moveRotation));
            rb.setWorldTransform(target);
            rb.setInterpolationWorldTransform(target);
            world.updateSingleAabb(&rb);
            rb.activate(true);
        }
        // Set again only when it changes: the force made from it stays the same until then.
        const btVector3 bodyGravity = b->useGravity ? g : btVector3(0, 0, 0);
        if (rb.getGravity() != bodyGravity) rb.setGravity(bodyGravity);
        rb.setSleepingThresholds(b->sleepThreshold, b->sleepThreshold);
        if (s.sleepRequested) {
            s.sleepRequested = false;
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.setActivationState(ISLAND_SLEEPING);
        }
        if (!rb.isActive()) continue;
        Vec3 v = FromBt(rb.getLinearVelocity());
        Vec3 w = FromBt(rb.getAngularVelocity());
        v += s.pendingAcceleration * dt;
        w += s.pendingAngularAcceleration * dt;
        v /= 1.0f + std::max(0.0f, b->drag) * dt;
        w /= 1.0f + std::max(0.0f, b->angularDrag) * dt;
        s.pendingAcceleration = s.pendingAngularAcceleration = Vec3(0);
        rb.setLinearVelocity(ToBt(v));
        rb.setAngularVelocity(ToBt(w));
    }
    world.getSolverInfo().m_restitutionVelocityThreshold = owner.bounceThreshold;

    world.stepSimulation(dt, 0);
    if (steps % kOverlapSweepSteps == 0) ForgetEndedOverlaps();
    ++steps;
    for (Rigidbody* b : bodies) {
        BodyState& s = b->state();
        const bool moved = s.hasMovePosition || s.hasMoveRotation;
        s.hasMovePosition = s.hasMoveRotation = false;
        if (b->isKinematic()) {
            s.poseUnwritten = s.poseUnwritten || moved;
            continue;
        }
        btRigidBody& rb = *s.body;
        const btVector3 w = rb.getAngularVelocity();
        const btScalar limit = std::max(0.0f, b->maxAngularVelocity);
        if (w.length2() > limit * limit) rb.setAngularVelocity(w * (limit / w.length()));
        s.poseUnwritten = true;
    }
    posesUnwritten = true;
    if (!deferPoseWrites) WritePoses();

    // Pairs already touching stay as they are (their enter was delivered; contacts are read only
    // for an enter), so a lasting contact costs a look-up per step and no new record.
    for (auto& entry : touching) entry.second.seen = false;
    std::map<PairKey, PairRecord> fresh;
    CollectPairs(fresh);
    std::vector<PendingEvent> events;
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.trigger) events.push_back(MakeEvent(PendingEvent::TriggerExit, it->first, it->second));
        it = touching.erase(it);
    }
    for (auto& [key, rec] : fresh) {
        events.push_back(MakeEvent(rec.trigger ? PendingEvent::TriggerEnter : PendingEvent::CollisionEnter, key, rec));
    }
    touching.merge(fresh);
    Deliver(events);
}

void WorldImpl::WritePoses() {
    if (!posesUnwritten) return;
    posesUnwritten = false;
    const uint64_t syncedBeforeWrite = Transform::LatestWatchedVersion();
    // Poses back to transforms, parents before children so a child's write sticks. A kinematic
    // body that was not moved keeps its transform.
    writeOrder.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyState& s = bodies[i]->state();
        if (!s.poseUnwritten) continue;
        s.poseUnwritten = false;
        writeOrder.push_back({Depth(bodies[i]->transform()), i});
    }
    if (writeOrder.size() > 1) std::sort(writeOrder.begin(), writeOrder.end());
    bool carriesNothing = true;
    for (const auto& entry : writeOrder) {
        Rigidbody* b = bodies[entry.second];
        if (b->transform().watchersBelow() > 0) carriesNothing = false;
        const btTransform& t = b->state().body->getWorldTransform();
        b->transform().SetPositionAndRotation(FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation())));
    }
    // Only what was written is in step with Bullet: a body riding on a written one (a kinematic
    // child) moved with it and is teleported at the next sync.
    for (const auto& entry : writeOrder) {
        Rigidbody* b = bodies[entry.second];
        b->state().syncedVersion = b->transform().worldVersion();
    }
    // When nothing watched moved between the sync and these writes, the written bodies are the
    // only watched transforms that changed; with nothing watched below one and no trigger riding
    // on one, Bullet already holds every pose and the next sync may be skipped.
    if (carriesNothing && ridingStandalones == 0 && !anyShapeDirty && syncedLatest == syncedBeforeWrite) {
        syncedLatest = Transform::LatestWatchedVersion();
    }
}

void WorldImpl::CollectPairs(std::map<PairKey, PairRecord>& fresh) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Every manifold here belongs to a pair that passed the filter; one whose layers no
        // longer meet had its points cleared by the near callback this step.
        if (MarkedStillTouching(*m)) continue;
        for (int k = 0; k < count; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* c0 = ResolveCollider(o0, p.m_index0);
            Collider* c1 = ResolveCollider(o1, p.m_index1);
            if (!c0 || !c1) continue;
            const bool trigger = c0->isTrigger() || c1->isTrigger();
            if (p.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            const bool swap = c1->serial() < c0->serial();
            const PairKey key = swap ? PairKey{c1->serial(), c0->serial()} : PairKey{c0->serial(), c1->serial()};
            if (auto known = touching.find(key); known != touching.end()) {
                known->second.seen = true;
                continue;
            }
            PairRecord& rec = fresh[key];
            if (!rec.a) {
                rec.a = Ref<Collider>(swap ? c1 : c0);
                rec.b = Ref<Collider>(swap ? c0 : c1);
                rec.trigger = trigger;
            }
            if (trigger) continue;
            // Bullet's normal points from body 1 to body 0; keep ours from b to a.
            const Vec3 n0 = FromBt(p.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = swap ? -n0 : n0;
            cp.separation = p.getDistance();
            const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            const Vec3 va = PointVelocity(swap ? o1 : o0, at);
            const Vec3 vb = PointVelocity(swap ? o0 : o1, at);
            const bool deeper = rec.contacts.empty() || cp.separation < rec.contacts.front().separation;
            if (deeper) rec.relativeVelocity = vb - va;
            rec.contacts.insert(deeper ? rec.contacts.begin() : rec.contacts.end(), cp);
        }
    }
}

bool WorldImpl::MarkedStillTouching(const btPersistentManifold& m) {
    // With one collider on each side every point names the same pair: a pair already touching
    // is settled by one look-up instead of one per point.
    const btCollisionObject* o0 = m.getBody0();
    const btCollisionObject* o1 = m.getBody1();
    if (!OneCollider(o0) || !OneCollider(o1)) return false;
    Collider* c0 = ResolveCollider(o0, -1);
    Collider* c1 = ResolveCollider(o1, -1);
    if (!c0 || !c1) return false;
    const PairKey key = c1->serial() < c0->serial() ? PairKey{c1->serial(), c0->serial()}
                                                    : PairKey{c0->serial(), c1->serial()};
    const auto known = touching.find(key);
    if (known == touching.end()) return false;
    const float reach = known->second.trigger ? 0.0f : kContactOffset;
    for (int k = 0; k < m.getNumContacts(); ++k) {
        if (m.getContactPoint(k).getDistance() <= reach) {
            known->second.seen = true;
            break;
        }
    }
    return true;
}

PendingEvent WorldImpl::MakeEvent(PendingEvent::Kind kind, const PairKey& key, PairRecord pair) const {
    PendingEvent e{kind, key, std::move(pair), {}, {}};
    auto receivers = [](Collider* c, std::vector<Ref<GameObject>>& out) {
        if (!c) return;
        out.emplace_back(&c->gameObject());
        if (Rigidbody* b = c->state().body; b && &b->gameObject() != &c->gameObject()) out.emplace_back(&b->gameObject());
    };
    receivers(e.pair.a.Get(), e.receiversA);
    receivers(e.pair.b.Get(), e.receiversB);
    return e;
}

void WorldImpl::Deliver(std::vector<PendingEvent>& events) {
    // Handlers see every body where Bullet has it.
    if (!events.empty()) WritePoses();
    for (PendingEvent& e : events) {
        const bool enter = e.kind != PendingEvent::TriggerExit;
        auto send = [&](std::vector<Ref<GameObject>>& receivers, Collider& other, bool flip) {
            for (auto& ref : receivers) {
                GameObject* o = ref.Get();
                if (!o || o->destroyPending()) continue;
                std::vector<Ref<Component>> targets;
                targets.reserve(o->components().size());
                for (auto& c : o->components()) targets.emplace_back(c.get());
                Collision collision;
                if (e.kind == PendingEvent::CollisionEnter) {
                    collision.collider = &other;
                    collision.gameObject = &other.gameObject();
                    collision.rigidbody = other.attachedRigidbody();
                    collision.contacts = e.pair.contacts;
                    collision.relativeVelocity = flip ? -e.pair.relativeVelocity : e.pair.relativeVelocity;
                    if (flip) {
                        for (ContactPoint& p : collision.contacts) p.normal = -p.normal;
                    }
                }
                for (auto& t : targets) {
                    Component* c = t.Get();
                    if (!c || o->destroyPending()) continue;
                    // Skip components removed by an earlier handler of this event.
                    if (std::find_if(o->components().begin(), o->components().end(),
                                     [c](auto& p) { return p.get() == c; }) == o->components().end()) {
                        continue;
                    }
                    switch (e.kind) {
                    case PendingEvent::TriggerEnter: c->OnTriggerEnter(other); break;
                    case PendingEvent::TriggerExit: c->OnTriggerExit(other); break;
                    case PendingEvent::CollisionEnter: c->OnCollisionEnter(collision); break;
                    }
                }
            }
        };
        // An enter whose pair ended during earlier callbacks is dropped for the sides that have
        // not heard it yet, so every side hears exactly as many exits as enters.
        auto live = [&]() -> PairRecord* {
            auto it = touching.find(e.key);
            if (it == touching.end()) return nullptr;
            Collider* a = it->second.a.Get();
            Collider* b = it->second.b.Get();
            if (!a || !b || a->state().world != this || b->state().world != this) return nullptr;
            return &it->second;
        };
        for (int side = 0; side < 2; ++side) {
            Collider* a = e.pair.a.Get();
            Collider* b = e.pair.b.Get();
            if (!a || !b) break;
            if (enter) {
                PairRecord* rec = live();
                if (!rec) break;
                (side == 0 ? rec->enteredA : rec->enteredB) = true;
            } else if (!(side == 0 ? e.pair.enteredA : e.pair.enteredB)) {
                continue;
            }
            if (side == 0) send(e.receiversA, *b, false);
            else send(e.receiversB, *a, true);
        }
    }
}

}  // namespace physics_internal

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(&scene), impl_(std::make_unique<WorldImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (PhysicsWorld* w = scene.GetService<PhysicsWorld>()) return *w;
    if (Engine::HasCurrent()) PhysicsModule::Install(Engine::Current());
    return scene.SetService(std::make_unique<PhysicsWorld>(scene));
}

PhysicsWorld* PhysicsWorld::Find(const Scene& scene) { return scene.GetService<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        throw std::invalid_argument("PhysicsWorld::SetGravity: gravity must be finite");
    }
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    impl_->WakeAll();
}

void PhysicsWorld::Step(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        throw std::invalid_argument("PhysicsWorld::Step: step length must be positive and finite, got " +
                                    std::to_string(seconds));
    }
    if (impl_->stepping) {
        throw std::logic_error("PhysicsWorld::Step: world of scene '" + scene_->name() +
                               "' stepped from inside its own step or callbacks");
    }
    impl_->stepping = true;
    try {
        impl_->Step(seconds);
    } catch (...) {
        impl_->stepping = false;
        throw;
    }
    impl_->stepping = false;
}

namespace {

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t m, bool triggers)
        : ClosestRayResultCallback(from, to), mask(m), hitTriggers(triggers) {}
    uint32_t mask;
    bool hitTriggers;
    int childIndex = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        int layer = 0;
        if (o->getUserIndex() == kColliderObject) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            if (c->isTrigger() && !hitTriggers) return false;
            layer = c->gameObject().layer;
        } else if (o->getUserIndex() == kBodyObject) {
            const auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
            if (b->state().colliders.empty()) return false;
            layer = b->gameObject().layer;
        } else {
            return false;
        }
        return (mask & (1u << (layer & 31))) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    const float len = glm::length(direction);
    if (!std::isfinite(len) || len <= 0 || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
        !std::isfinite(origin.z)) {
        throw std::invalid_argument("Raycast: origin must be finite and direction finite and non-zero");
    }
    if (std::isnan(maxDistance)) throw std::invalid_argument("Raycast: maxDistance is NaN");
    if (maxDistance <= 0) return false;
    const float distance = std::min(maxDistance, kMaxRayLength);
    impl_->Sync();
    const Vec3 dir = direction / len;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    RayCallback cb(from, to, layerMask, hitTriggers);
    impl_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    Collider* c = WorldImpl::ResolveCollider(cb.m_collisionObject, cb.childIndex);
    if (!c) return false;
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = SafeNormalize(FromBt(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * distance;
    hit.collider = c;
    return true;
}

void PhysicsWorld::SetInPlaceStaticMoves(bool on) { impl_->broadphase.inPlace = on; }
bool PhysicsWorld::inPlaceStaticMoves() const { return impl_->broadphase.inPlace; }

void PhysicsWorld::SetDeferredPoseWrites(bool on) {
    impl_->deferPoseWrites = on;
    if (!on) impl_->WritePoses();
}
bool PhysicsWorld::deferredPoseWrites() const { return impl_->deferPoseWrites; }

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }

}  // namespace engine
