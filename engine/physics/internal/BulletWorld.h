#pragma once
// Physics-internal: the only header that includes Bullet. Included by engine/physics sources only.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class CharacterJoint;
class PhysicsWorld;
class Scene;
}  // namespace engine

namespace engine::physics_internal {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// btCollisionObject user index: what its user pointer is.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct MeshCache {
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    std::vector<int> indices;
    std::vector<btScalar> vertices;
};

struct WorldImpl;

struct ColliderState {
    WorldImpl* world = nullptr;
    /// The collider's own transform (embedded in its object, so stable).
    const Transform* transform = nullptr;
    /// The body this collider moves with (also set for a trigger on a body).
    Rigidbody* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    /// What the shape points into (a shared mesh), kept alive as long as the shape.
    std::shared_ptr<const void> shapeResources;
    /// Own collision object for a static collider or a trigger.
    std::unique_ptr<btCollisionObject> object;
    uint64_t syncedVersion = 0;
    Vec3 appliedScale{1};
    bool shapeDirty = false;
    /// A standalone object under a body in this world: it moves when the body does.
    bool ridesOnBody = false;
    /// A primitive shape kept from the collider's last time in a world, for its next one: made
    /// at `spareScale` and valid until the collider's shape changes.
    std::unique_ptr<btCollisionShape> spareShape;
    Vec3 spareScale{1};
};

struct BodyState {
    WorldImpl* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    /// The body's storage from its last time in a world, built anew in place for the next one
    /// (a preview ball enters and leaves a world for every simulation).
    std::unique_ptr<btRigidBody> spare;
    std::unique_ptr<btCompoundShape> compound;
    /// Non-trigger colliders moving with this body; index = compound child index.
    std::vector<Collider*> colliders;
    bool direct = false;
    uint64_t syncedVersion = 0;
    // Values kept while the body is not in a world, and pending inputs of the next step.
    Vec3 velocity{0}, angularVelocity{0};
    Vec3 pendingAcceleration{0}, pendingAngularAcceleration{0};
    bool hasMovePosition = false, hasMoveRotation = false;
    Vec3 movePosition{0};
    Quat moveRotation{1, 0, 0, 0};
    bool sleepRequested = false;
    /// Stepped (or, kinematic, moved) since its pose was last written to its transform.
    bool poseUnwritten = false;
    /// Steps a kinematic body stays tracked by Bullet without moving, so that new overlaps
    /// around it are found.
    int awakeSteps = 1;
};

struct JointState {
    WorldImpl* world = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
};

/// A pair of colliders in contact or overlap, keyed by their serials (lower first).
using PairKey = std::pair<uint64_t, uint64_t>;

struct PairRecord {
    Ref<Collider> a, b;  // a has the lower serial
    bool trigger = false;
    // Whether each side has heard the enter: only those sides hear the exit.
    bool enteredA = false, enteredB = false;
    /// Still touching after the latest step.
    bool seen = false;
    std::vector<ContactPoint> contacts;  // normals point from b to a
    Vec3 relativeVelocity{0};            // velocity of b minus a
};

struct PendingEvent {
    enum Kind { TriggerExit, TriggerEnter, CollisionEnter } kind;
    PairKey key;
    PairRecord pair;
    std::vector<Ref<GameObject>> receiversA, receiversB;
};

/// Refreshes contact materials right before the solver runs, so that points Bullet adds during
/// the step (continuous-collision contacts among them) use our material rules too.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                  WorldImpl& impl)
        : btDiscreteDynamicsWorld(d, b, s, c), impl_(impl) {}
    void solveConstraints(btContactSolverInfo& info) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    WorldImpl& impl_;
};

/// Bullet's pools of contact manifolds and pair algorithms, sized for a few hundred touching pairs
/// (a course, its golfers and balls) instead of the default 4096 each, which fill ~4 MB per world
/// up front; past a pool's end Bullet allocates from the heap as usual.
inline btDefaultCollisionConstructionInfo CollisionPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

/// Bullet's tree broadphase, which takes a moved proxy out of its static tree into the moving one
/// and, two steps after the last move, back, then rebalances the static tree over the next ~20
/// steps. With `inPlace`, a static or kinematic proxy that sits in the static tree is updated
/// where it is instead, so a few pieces moved between short bursts of steps cost one tree update
/// each. Off by default: the order in which Bullet meets pairs, and so the solver's, changes.
class Broadphase final : public btDbvtBroadphase {
public:
    bool inPlace = false;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
};

/// The dispatcher, knowing the world it serves (for the near callback).
class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, WorldImpl& impl) : btCollisionDispatcher(config), impl_(impl) {}
    WorldImpl& impl() const { return impl_; }

private:
    WorldImpl& impl_;
};

/// Poses and shapes of a trigger pair's two sides when Bullet last computed their overlap.
struct OverlapInputs {
    btTransform pose0, pose1;
    const btCollisionShape* shape0 = nullptr;
    const btCollisionShape* shape1 = nullptr;
    /// The step in which the pair was last met, to drop the records of pairs that ended.
    uint64_t metAtStep = 0;
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config{CollisionPools()};
    Dispatcher dispatcher;
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;

    std::vector<Collider*> colliders;
    /// Per entry of `colliders`: its transform and the version last synced, packed so the
    /// per-step scan for moved colliders stays in cache.
    struct Watch {
        const Transform* transform;
        uint64_t version;
    };
    std::vector<Watch> watch;
    std::vector<Rigidbody*> bodies;
    /// (hierarchy depth, index into bodies), reused every step.
    std::vector<std::pair<int, size_t>> writeOrder;
    std::vector<CharacterJoint*> joints;
    std::map<PairKey, PairRecord> touching;
    /// Trigger pairs by their proxies' unique ids (see OverlapUnchanged).
    std::unordered_map<uint64_t, OverlapInputs> overlapInputs;
    Vec3 gravity{0, -9.81f, 0};
    uint64_t steps = 0;
    bool stepping = false;
    bool unloading = false;
    bool anyShapeDirty = false;
    bool wakeRequested = false;
    /// Transform::LatestWatchedVersion() when Bullet last matched every transform of this world
    /// (each collider's and body's is watched); while it is still the latest, none has moved and
    /// Sync has nothing to do.
    uint64_t syncedLatest = 0;
    /// Standalone colliders that ride on a body (see ColliderState::ridesOnBody).
    int ridingStandalones = 0;
    /// See PhysicsWorld::SetDeferredPoseWrites.
    bool deferPoseWrites = false;
    /// Some body's pose is not written to its transform yet.
    bool posesUnwritten = false;

    void AddCollider(Collider& c);
    /// Takes `c` out of the world; its contacts and overlaps end at once with exits delivered
    /// (unless `notify` is false: a component being torn down without its hooks).
    void RemoveCollider(Collider& c, bool notify = true);
    void AddBody(Rigidbody& b);
    /// Takes `b` out; its colliders stay in the world as static ones when still live.
    void RemoveBody(Rigidbody& b, bool notify = true);
    void AddJoint(CharacterJoint& j);
    void RemoveJoint(CharacterJoint& j);
    void RemoveJointConstraint(CharacterJoint& j);
    void RefreshJoints();
    void ReapplyKinematic(Rigidbody& b);
    void ApplyCcd(Rigidbody& b);
    void MarkShapeDirty(Collider& c);
    /// Wakes every body at the start of the next step (something in the world changed).
    void WakeAll() { wakeRequested = true; }

    /// Brings Bullet up to date with transforms and changed shapes (before steps and queries).
    void Sync();
    void Step(float dt);
    /// Writes the poses of the bodies stepped or moved since their last write to their transforms.
    void WritePoses();
    void RefreshContactMaterials();

    static Collider* ResolveCollider(const btCollisionObject* object, int childIndex);
    /// Whether every contact point of `object` names the same collider (a collider's own object
    /// or a body with at most one).
    static bool OneCollider(const btCollisionObject* object);

    /// Whether a trigger pair's overlap, as Bullet last computed it, still holds because neither
    /// side has moved or changed shape since: a pair that nothing solves is then not computed
    /// again. False for a solid pair, a compound side (its children can move inside it) or a pair
    /// not yet computed.
    bool OverlapUnchanged(const btBroadphasePair& pair);
    /// Notes the inputs of a trigger pair Bullet has just computed.
    void OverlapComputed(const btBroadphasePair& pair);
    /// Forgets a pair's inputs (its points were dropped without being computed).
    void ForgetOverlap(const btBroadphasePair& pair);
    /// Drops the inputs of pairs Bullet no longer holds.
    void ForgetEndedOverlaps();

private:
    void AttachToBody(Collider& c, Rigidbody& b);
    void AddStandalone(Collider& c);
    void RebuildBody(Rigidbody& b);
    void RemoveBodyFromBullet(Rigidbody& b);
    void AddBodyToBullet(Rigidbody& b);
    void SyncCollider(Collider& c);
    void SyncBody(Rigidbody& b);
    void ApplyWake();
    /// Marks the pairs of `touching` still in contact as seen; puts those new this step in `fresh`.
    void CollectPairs(std::map<PairKey, PairRecord>& fresh);
    /// For a manifold whose pair is already in `touching`: marks it seen if a point still touches
    /// and returns true. False when its points must be read one by one.
    bool MarkedStillTouching(const btPersistentManifold& m);
    void Deliver(std::vector<PendingEvent>& events);
    PendingEvent MakeEvent(PendingEvent::Kind kind, const PairKey& key, PairRecord pair) const;
};

/// Nearest enabled body on the object of `c` or an ancestor that is in `world` (null if none).
Rigidbody* FindLiveBody(const Collider& c, const WorldImpl* world);
/// Whether a collider should be in a world now (enabled, object active, not being destroyed).
bool ShouldBeLive(const Component& c);
/// Pose of a collider's shape in world space (object pose plus the scaled centre).
btTransform ColliderWorldPose(const Collider& c);
btTransform ObjectPose(const Transform& t);
Vec3 ColliderScale(const Collider& c);
/// Two colliders' materials and their combined restitution (friction is combined per contact
/// point: static or dynamic by whether the point slides).
struct PairMaterial {
    const PhysicMaterial* a;
    const PhysicMaterial* b;
    float restitution;
};
PairMaterial CombineMaterials(const Collider& ca, const Collider& cb);
/// Gives a contact point between objects `a` and `b` the pair's friction (by whether it slides)
/// and restitution.
void ApplyMaterial(btManifoldPoint& cp, const btCollisionObject* a, const btCollisionObject* b, const PairMaterial& m);

}  // namespace engine::physics_internal
