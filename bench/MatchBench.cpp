// Figures of the match: one frame of a round in progress, one shot simulation, a whole
// headless bot match and how many times faster than real time it runs.
#include <benchmark/benchmark.h>
#include <chrono>

#include <memory>

#include "course/GolfBall.h"
#include "course/PhysicsProjector.h"
#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "golfers/Aimer.h"
#include "golfers/PlayerController.h"
#include "match/GameManager.h"
#include "match/GameScene.h"
#include "match/HeadlessMatch.h"
#include "match/RoundManager.h"

namespace {

using namespace swingshot;

/// A match scene in its first round, the seven bots playing and the local golfer holding an
/// aim whose preview runs the physics continuation.
struct RoundInProgress {
    std::unique_ptr<engine::Engine> eng;
    PlayerController* local = nullptr;
    RoundManager* round = nullptr;

    void Start(uint64_t seed) {
        eng.reset();
        eng = std::make_unique<engine::Engine>(engine::EngineConfig{seed, {}});
        RegisterMatchScenes(*eng);
        eng->scenes().LoadScene(kGameSceneName);
        eng->RunFrames(1);
        GameManager* session = GameManager::Instance;
        round = session->roundManager;
        local = session->mainPlayer;
        session->Play();
        eng->RunUntil([this] { return round->state == RoundManager::State::Shooting; }, 100000);
        eng->RunFrames(60);
    }
    void Aim() {
        if (local->state == PlayerController::State::Idling ||
            local->state == PlayerController::State::Aiming) {
            // A strong aim toward the course: the preview meets the ground and the simulation continues it.
            local->SetShotVelocity(engine::Vec3(0, 12, 14));
            local->SetShotVelocity(engine::Vec3(0, 12, 14));
        }
    }
};

void BM_RoundFrame(benchmark::State& state) {
    RoundInProgress r;
    uint64_t seed = 1;
    r.Start(seed);
    for (auto _ : state) {
        if (r.round->state != RoundManager::State::Shooting) {
            state.PauseTiming();
            r.Start(++seed);
            state.ResumeTiming();
        }
        r.Aim();
        r.eng->Step(1.0f / 60.0f);
    }
    state.counters["aiming"] = r.local->aimer && r.local->aimer->IsShowing() ? 1 : 0;
}
BENCHMARK(BM_RoundFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ShotSimulation(benchmark::State& state) {
    RoundInProgress r;
    r.Start(1);
    PhysicsProjector* projector = PhysicsProjector::instance;
    projector->physicsSteps = static_cast<int>(state.range(0));
    const engine::Vec3 from = r.local->golfBall->transform().position();
    size_t positions = 0;
    for (auto _ : state) {
        positions += projector->SimShot(from, engine::Vec3(0, 9, 12)).size();
        // Simulated balls are destroyed at the end of a frame.
        state.PauseTiming();
        r.eng->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(positions);
    state.counters["colliders"] = projector->predictionPhysics->colliderCount();
}
BENCHMARK(BM_ShotSimulation)->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_WorldSteps(benchmark::State& state) {
    RoundInProgress r;
    r.Start(1);
    engine::PhysicsWorld* world =
        state.range(0) ? PhysicsProjector::instance->predictionPhysics
                       : engine::PhysicsWorld::Find(GameManager::Instance->gameObject().scene());
    for (auto _ : state) world->Step(0.032f);
    state.counters["colliders"] = world->colliderCount();
    state.counters["bodies"] = world->bodyCount();
}
BENCHMARK(BM_WorldSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WholeMatch(benchmark::State& state) {
    uint64_t seed = 1;
    double gameSeconds = 0;
    uint64_t frames = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine::Engine eng(engine::EngineConfig{seed++, {}, true});
        GameSceneOptions options;
        options.localGolferIsBot = true;
        RegisterMatchScenes(eng, options);
        const HeadlessMatchResult result = PlayHeadlessMatch(eng);
        gameSeconds += result.gameSeconds;
        frames += result.frames;
    }
    state.counters["gameSecondsPerMatch"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["framesPerMatch"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    // Game seconds played per CPU second: how many times faster than real time.
    state.counters["timesRealTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    // The same per wall-clock second: on a shared machine the two differ by the time others took.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["timesRealTimeWall"] = wall > 0 ? gameSeconds / wall : 0;
}
BENCHMARK(BM_WholeMatch)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
