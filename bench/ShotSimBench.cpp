// One 50-step shot simulation as the aimer runs it (PhysicsProjector::SimShot in the prediction
// world of a match in progress) against the same shot in the same world built directly in Bullet.
// Prints the time per shot of each, their ratio and how far apart the two paths end up.
//
// The plain-Bullet world is read from the prediction world's live colliders: the same height
// field, boxes, margins, ball sphere, mass, gravity, step length, continuous-collision threshold
// and swept-sphere radius, the same drag rule, material averages, bounce threshold and angular
// clamp, no gyroscopic term, Bullet's speculative contacts off as in ours. Its choices, where
// plain Bullet needs one: no trigger volumes (the water, ignored by simulated balls, is left out),
// moving obstacles are static at their current pose (a simulation never moves them), and one ball
// body is added to the world for each shot and removed after it. The game's two touchdown rules
// run in both: horizontal speed × (1 + spin) on each new terrain contact, and the surface under
// the ball (drag, angular drag, friction, bounce) taken on at touchdown. Between two shots the
// match plays one frame, untimed, as the aimer simulates at most once a frame; the two sides take
// turns at playing first after it.
//
// This is the one file outside engine/physics that includes Bullet: it is the yardstick.
// Run: taskset -c <core> build/bench/shot_sim_bench [rounds] [shots per round] [engine|plain|both]
// [tee|continuation|both] [turns|ours-first] (a third argument plays only that side, a fourth only
// that shot, for a profiler; the two sides take turns at playing first after the frame, or with
// ours-first ours always does, as this bench did before).
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "course/GolfBall.h"
#include "course/GolfBallPhysics.h"
#include "course/PhysicsProjector.h"
#include "course/PhysicsSim.h"
#include "engine/loop/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/Terrain.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "golfers/Aimer.h"
#include "golfers/PlayerController.h"
#include "kit/MatchContent.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/RoundManager.h"

namespace {

using namespace swingshot;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

// The aim BM_RoundFrame holds (the preview continues it after touchdown) and the launch
// BM_ShotSimulation plays from the tee.
const Vec3 kAim(0, 12, 14);
const Vec3 kLaunch(0, 9, 12);
// The game's rules the plain world repeats (engine/physics and course/GolfBallPhysics).
constexpr float kContactOffset = 0.01f;
constexpr float kBounceThreshold = 2.0f;
constexpr float kSleepThreshold = 0.02f;
constexpr float kMaxAngularVelocity = 50.0f;
constexpr float kSpin = -0.5f;

btVector3 Bt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}

/// Bullet's world with speculative contacts off, as ours has them.
class NoSpeculativeWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void createPredictiveContacts(btScalar) override {}
};

/// The prediction world rebuilt in Bullet alone, with one ball that plays the shot.
class PlainWorld {
public:
    PlainWorld(engine::Scene& prediction, const MatchContent& content) : content_(content) {
        world_.setGravity(Bt(engine::PhysicsWorld::Of(prediction).gravity()));
        world_.setForceUpdateAllAabbs(false);
        world_.getSolverInfo().m_restitutionVelocityThreshold = kBounceThreshold;
        for (engine::Collider* c : prediction.FindObjectsOfType<engine::Collider>()) {
            if (!c->world() || c->isTrigger()) continue;
            if (auto* terrainCollider = dynamic_cast<engine::TerrainCollider*>(c))
                AddTerrain(*terrainCollider);
            else if (auto* box = dynamic_cast<engine::BoxCollider*>(c))
                AddBox(*box);
            else
                throw std::logic_error("shot_sim_bench: a collider kind the plain world does not build");
        }
        const auto& b = content.ball;
        ballShape_ = std::make_unique<btSphereShape>(b.radius);
        btVector3 inertia;
        ballShape_->calculateLocalInertia(b.mass, inertia);
        ball_ = std::make_unique<btRigidBody>(b.mass, nullptr, ballShape_.get(), inertia);
        ball_->setDamping(0, 0);
        // No gyroscopic term, as in ours.
        ball_->setFlags(0);
        ball_->setSleepingThresholds(kSleepThreshold, kSleepThreshold);
        // The engine's rule for a continuous body: threshold half, swept sphere 0.9 of its radius.
        ball_->setCcdMotionThreshold(b.radius * 0.5f);
        ball_->setCcdSweptSphereRadius(b.radius * 0.9f);
    }
    ~PlainWorld() {
        for (auto& o : statics_) world_.removeRigidBody(o.get());
    }

    int objectCount() const { return static_cast<int>(statics_.size()); }

    /// The shot as SimShot returns it: `steps` + 1 positions, the first two the start.
    // Kept out of line so that a profiler can tell it apart from the frame played between shots.
    [[gnu::noinline]] std::vector<Vec3> Shoot(const Vec3& from, const Vec3& velocity, int steps, float dt) {
        std::vector<Vec3> positions;
        positions.reserve(static_cast<size_t>(steps) + 1);
        ball_->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(from)));
        ball_->setInterpolationWorldTransform(ball_->getWorldTransform());
        ball_->setLinearVelocity(Bt(velocity));
        ball_->setAngularVelocity(btVector3(0, 0, 0));
        ball_->forceActivationState(ACTIVE_TAG);
        ball_->setDeactivationTime(0);
        SetSurface(nullptr);
        world_.addRigidBody(ball_.get());
        bool touching = false;
        const MatchContent::SurfaceData* pending = nullptr;
        positions.push_back(from);
        for (int i = 0; i < steps; ++i) {
            positions.push_back(FromBt(ball_->getWorldTransform().getOrigin()));
            if (pending) {
                SetSurface(pending);
                pending = nullptr;
            }
            ApplyDrag(dt);
            world_.stepSimulation(dt, 0);
            const btVector3 w = ball_->getAngularVelocity();
            if (w.length2() > kMaxAngularVelocity * kMaxAngularVelocity) {
                ball_->setAngularVelocity(w * (kMaxAngularVelocity / w.length()));
            }
            const bool now = TouchesGround();
            if (now && !touching) {
                const btVector3 v = ball_->getLinearVelocity();
                const float k = 1.0f + kSpin;
                ball_->setLinearVelocity(btVector3(v.x() * k, v.y(), v.z() * k));
                const MatchContent::SurfaceData* under =
                    SurfaceUnder(FromBt(ball_->getWorldTransform().getOrigin()));
                if (under && under != surface_) pending = under;
            }
            touching = now;
        }
        world_.removeRigidBody(ball_.get());
        return positions;
    }

private:
    void AddStatic(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
        // A body of mass 0: Bullet's own static object, asleep, so its bounds are never refreshed.
        auto o = std::make_unique<btRigidBody>(0, nullptr, shape.get());
        o->setWorldTransform(pose);
        // Friction and bounce multiply in Bullet: 1 here lets the ball carry the averaged pair.
        o->setFriction(1);
        o->setRestitution(1);
        world_.addRigidBody(o.get());
        shapes_.push_back(std::move(shape));
        statics_.push_back(std::move(o));
    }

    void AddTerrain(engine::TerrainCollider& c) {
        const engine::Terrain& t = *c.terrain();
        heights_.emplace_back(t.heights().size());
        std::vector<float>& h = heights_.back();
        std::transform(t.heights().begin(), t.heights().end(), h.begin(),
                       [&](float v) { return v * t.size.y; });
        const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
        auto shape = std::make_unique<btHeightfieldTerrainShape>(t.heightResolutionX(), t.heightResolutionZ(),
                                                                 h.data(), *lo, *hi, 1, false);
        shape->setLocalScaling(btVector3(t.size.x / static_cast<float>(t.heightResolutionX() - 1), 1.0f,
                                         t.size.z / static_cast<float>(t.heightResolutionZ() - 1)));
        const Vec3 centre = t.position() + Vec3(t.size.x * 0.5f, (*lo + *hi) * 0.5f, t.size.z * 0.5f);
        ground_ = &t;
        AddStatic(std::move(shape), btTransform(btQuaternion::getIdentity(), Bt(centre)));
        groundObject_ = statics_.back().get();
    }

    void AddBox(engine::BoxCollider& c) {
        const engine::Transform& t = c.transform();
        const Vec3 half = glm::max(c.size() * glm::abs(t.lossyScale()) * 0.5f, Vec3(1e-6f));
        auto box = std::make_unique<btBoxShape>(Bt(half));
        box->setMargin(std::min(btScalar(0.04), std::min(half.x, std::min(half.y, half.z)) * 0.5f));
        const engine::Quat q = t.rotation();
        const Vec3 at = t.position() + q * (c.center() * t.lossyScale());
        AddStatic(std::move(box), btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(at)));
    }

    void SetSurface(const MatchContent::SurfaceData* s) {
        surface_ = s;
        const auto& b = content_.ball;
        // The averaged pair with the ground's default material (friction 0.6, no bounce).
        ball_->setFriction(((s ? s->friction : b.friction) + 0.6f) * 0.5f);
        ball_->setRestitution((s ? s->bounciness : b.bounciness) * 0.5f);
        drag_ = s ? s->drag : b.drag;
        angularDrag_ = s ? s->angularDrag : b.angularDrag;
    }

    void ApplyDrag(float dt) {
        if (!ball_->isActive()) return;
        ball_->setLinearVelocity(ball_->getLinearVelocity() / (1.0f + drag_ * dt));
        ball_->setAngularVelocity(ball_->getAngularVelocity() / (1.0f + angularDrag_ * dt));
    }

    bool TouchesGround() const {
        const int n = dispatcher_.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            if (m->getBody0() != groundObject_ && m->getBody1() != groundObject_) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                if (m->getContactPoint(k).getDistance() <= kContactOffset) return true;
            }
        }
        return false;
    }

    const MatchContent::SurfaceData* SurfaceUnder(const Vec3& p) const {
        if (!ground_) return nullptr;
        const std::string texture = ground_->GetDominantTexture(p);
        for (const auto& s : content_.surfaces) {
            if (s.name == texture) return &s;
        }
        return nullptr;
    }

    const MatchContent& content_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    NoSpeculativeWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::vector<float>> heights_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> statics_;
    const engine::Terrain* ground_ = nullptr;
    const btCollisionObject* groundObject_ = nullptr;
    std::unique_ptr<btSphereShape> ballShape_;
    std::unique_ptr<btRigidBody> ball_;
    const MatchContent::SurfaceData* surface_ = nullptr;
    float drag_ = 0, angularDrag_ = 0;
};

/// A match scene in its first round, the local golfer a person, so the prediction world holds
/// the course copy the aimer's preview plays in.
struct Match {
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>(engine::EngineConfig{1, {}});
    PlayerController* local = nullptr;

    Match() {
        RegisterMatchScenes(*eng);
        eng->scenes().LoadScene(kGameSceneName);
        eng->RunFrames(1);
        GameManager* session = GameManager::Instance;
        RoundManager* round = session->roundManager;
        local = session->mainPlayer;
        session->Play();
        eng->RunUntil([round] { return round->state == RoundManager::State::Shooting; }, 100000);
        eng->RunFrames(60);
    }
};

/// One shot handed to the simulation: start (prediction-root space, which is match space) and
/// launch velocity.
struct Shot {
    const char* name;
    Vec3 from, velocity;
};

/// What the aimer hands the simulation for an aim of `v0` from `p0`: its closed-form path is
/// sampled until a short ray meets the course, and the simulation goes on from two samples
/// before that with the velocity between them (as Aimer::UpdateTrajectory does).
Shot AimerContinuation(const Aimer& aimer, engine::PhysicsWorld& world, const Vec3& p0, const Vec3& v0) {
    const float k = 1.0f / glm::length(v0);
    std::vector<Vec3> line{p0};
    for (int i = 0; static_cast<float>(i) < aimer.lineSteps; ++i) {
        const Vec3 origin = aimer.Sim(p0, v0, static_cast<float>(i) * k);
        line.push_back(origin);
        const Vec3 next = aimer.Sim(p0, v0, static_cast<float>(i + 1) * k);
        engine::RaycastHit hit;
        if (!world.Raycast(origin, glm::normalize(next - origin), 2.0f, aimer.hitLayerMask, hit)) continue;
        const size_t n = line.size();
        const Vec3 a = line[n >= 2 ? n - 2 : 0];
        const Vec3 b = line[n >= 1 ? n - 1 : 0];
        return {"the aimer's continuation after touchdown", a, (b - a) / k};
    }
    throw std::logic_error("shot_sim_bench: the aim never meets the course");
}

/// FNV-1a over the bits of every coordinate: equal between two builds only for the very same path,
/// so a change meant to keep the simulation exact can be checked side by side.
uint64_t PathBits(const std::vector<Vec3>& path) {
    uint64_t h = 14695981039346656037ull;
    for (const Vec3& p : path) {
        for (int i = 0; i < 3; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &p[i], sizeof bits);
            for (int b = 0; b < 4; ++b) {
                h ^= (bits >> (8 * b)) & 0xffu;
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double MicrosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

/// Plays `shot` alternately in both worlds, `rounds` × `shotsPerRound` times, and prints the
/// figures. `only` names one side to play alone (for a profiler).
void Compare(Match& match, PlainWorld& plain, const Shot& shot, int rounds, int shotsPerRound,
             const std::string& only, bool oursFirst) {
    PhysicsProjector& projector = *PhysicsProjector::instance;
    const int steps = projector.physicsSteps;
    const float dt = engine::Time::fixedDeltaTime() * PhysicsSim::timeScale;
    const Vec3 rootOffset = projector.root->position();
    std::printf("%s: %d steps of %.3f s from (%.2f, %.2f, %.2f) at (%.2f, %.2f, %.2f) m/s\n", shot.name,
                steps, dt, shot.from.x, shot.from.y, shot.from.z, shot.velocity.x, shot.velocity.y,
                shot.velocity.z);
    std::vector<double> engineRounds, plainRounds, ratios;
    std::vector<Vec3> enginePath, plainPath;
    for (int r = 0; r < rounds; ++r) {
        std::vector<double> e, p;
        for (int s = 0; s < shotsPerRound; ++s) {
            const auto playOurs = [&] {
                const Clock::time_point start = Clock::now();
                if (only != "plain") enginePath = projector.SimShot(shot.from, shot.velocity);
                e.push_back(MicrosecondsSince(start));
            };
            const auto playPlain = [&] {
                const Clock::time_point start = Clock::now();
                if (only != "engine") plainPath = plain.Shoot(shot.from + rootOffset, shot.velocity, steps, dt);
                p.push_back(MicrosecondsSince(start));
            };
            // The side played right after the frame finds less of its world in the caches: the two
            // take turns at it unless ours is asked to go first every time.
            if (oursFirst || s % 2 == 0) {
                playOurs();
                playPlain();
            } else {
                playPlain();
                playOurs();
            }
            // The aimer simulates at most once a frame, and balls it let go of are deleted at the
            // end of one.
            match.eng->Step(1.0f / 60.0f);
        }
        engineRounds.push_back(Median(e));
        plainRounds.push_back(Median(p));
        ratios.push_back(engineRounds.back() / plainRounds.back());
        std::printf("  round %d: engine %.1f us, plain Bullet %.1f us, ratio %.3f\n", r + 1,
                    engineRounds.back(), plainRounds.back(), ratios.back());
    }
    if (only != "plain") {
        std::printf("  our path's bits: %016llx\n", static_cast<unsigned long long>(PathBits(enginePath)));
    }
    if (only != "") return;
    double apart = 0;
    for (size_t i = 0; i < std::min(enginePath.size(), plainPath.size()); ++i) {
        apart =
            std::max(apart, static_cast<double>(glm::length(enginePath[i] - (plainPath[i] - rootOffset))));
    }
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  paths at most %.3f m apart; ends %.2f / %.2f m from the start; %d surface swaps in ours\n",
                apart, glm::length(enginePath.back() - shot.from),
                glm::length(plainPath.back() - rootOffset - shot.from), projector.lastSwapCount());
    std::printf("  engine %.1f us, plain Bullet %.1f us per shot (medians of %d rounds of %d shots)\n",
                Median(engineRounds), Median(plainRounds), rounds, shotsPerRound);
    std::printf("  ratio %.3f (rounds %.3f to %.3f)\n", Median(ratios), *lo, *hi);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const int shotsPerRound = argc > 2 ? std::atoi(argv[2]) : 300;
    const std::string side = argc > 3 ? argv[3] : "both";
    const std::string only = side == "both" ? "" : side;
    const std::string shotArg = argc > 4 ? argv[4] : "both";
    const std::string shotName = shotArg == "both" ? "" : shotArg;
    const std::string order = argc > 5 ? argv[5] : "turns";
    const bool oursFirst = order == "ours-first";
    if (rounds < 1 || shotsPerRound < 1 || (only != "" && only != "engine" && only != "plain") ||
        (shotName != "" && shotName != "tee" && shotName != "continuation") ||
        (order != "turns" && order != "ours-first")) {
        std::fprintf(stderr, "usage: shot_sim_bench [rounds >= 1] [shots per round >= 1] [engine|plain|both] "
                             "[tee|continuation|both] [turns|ours-first]\n");
        return 2;
    }
    Match match;
    PhysicsProjector* projector = PhysicsProjector::instance;
    Aimer* aimer = match.local->aimer;
    if (!projector || !projector->predictionScene || !aimer) {
        std::fprintf(stderr, "shot_sim_bench: the match has no prediction world or no aimer\n");
        return 1;
    }
    PlainWorld plain(*projector->predictionScene, MatchContent::Default());
    std::printf("world: %d colliders in ours (%d bodies), %d static objects in plain Bullet\n",
                projector->predictionPhysics->colliderCount(), projector->predictionPhysics->bodyCount(),
                plain.objectCount());
    engine::PhysicsWorld& matchWorld = engine::PhysicsWorld::Of(match.local->gameObject().scene());
    const Vec3 tee = match.local->golfBall->transform().position();
    const Shot shots[] = {
        AimerContinuation(*aimer, matchWorld, aimer->transform().position(), kAim),
        {"the whole shot from the tee", tee, kLaunch},
    };
    if (shotName != "tee") Compare(match, plain, shots[0], rounds, shotsPerRound, only, oursFirst);
    if (shotName != "continuation") Compare(match, plain, shots[1], rounds, shotsPerRound, only, oursFirst);
    if (only == "" && shotName == "") {
        // What a simulation costs around its steps: the ball into the world and out again.
        const int steps = projector->physicsSteps;
        projector->physicsSteps = 0;
        std::vector<double> setup;
        for (int s = 0; s < shotsPerRound; ++s) {
            const Clock::time_point start = Clock::now();
            projector->SimShot(shots[0].from, shots[0].velocity);
            setup.push_back(MicrosecondsSince(start));
            match.eng->Step(1.0f / 60.0f);
        }
        projector->physicsSteps = steps;
        std::printf("a simulation of 0 steps (set-up and clean-up alone): %.1f us\n", Median(setup));
    }
    return 0;
}
