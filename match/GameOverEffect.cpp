/*
 * Plays a short series of tinted particle bursts at random spots; Show starts the routine and
 * returns at once.
 */
#include "match/GameOverEffect.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace swingshot {

namespace {
constexpr int kBursts = 6;
constexpr float kBurstGap = 0.15f;
}  // namespace

void GameOverEffect::Awake() { Instance = this; }

void GameOverEffect::OnDestroy() {
    // A later instance may have taken over the pointer, and it must keep it.
    if (Instance == this) Instance = nullptr;
}

void GameOverEffect::Show(const engine::Color& c) { StartRoutine(Bursts(c)); }

// The colour is held by value, since the routine outlives the Show call. Bursts start at 0, 0.15,
// 0.30 and so on, the sixth about 0.75 s after the first.
engine::Routine GameOverEffect::Bursts(engine::Color c) {
    for (int i = 0; i < kBursts; ++i) {
        const engine::Vec3 at(engine::Random::RangeF(-1.75f, 1.75f), engine::Random::RangeF(-4.5f, 6.0f), -1.0f);
        engine::GameObject& burst = effectTemplate.Instantiate(gameObject().scene(), at, engine::Quat(1, 0, 0, 0));
        auto* particles = burst.GetComponentInChildren<engine::ParticleSystem>();
        if (!particles) throw std::logic_error("GameOverEffect: the burst template has no ParticleSystem");
        particles->startColor = c;
        // Emptied so that startColor is the only colour set here.
        particles->randomColors.clear();
        // Whatever the template emitted on creation had its own colour: start over in this one.
        particles->Clear();
        particles->Stop();
        particles->Play();
        co_await engine::WaitSeconds(kBurstGap);
    }
}

}  // namespace swingshot
