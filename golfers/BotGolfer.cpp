/*
 * Runs a computer golfer as a small state machine driven by the golfer's own state. An idle golfer
 * gets an aim and a shooting time; in later calls an aiming one gets a pin, a drifting preview and
 * finally the shot. An all-zero pin or velocity means that none is chosen, and this decides when a
 * target is drawn and whether the bot may shoot.
 */
#include "golfers/BotGolfer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "course/Map.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "golfers/BotRules.h"
#include "golfers/PlayerController.h"

namespace swingshot {

namespace {
// Exact comparison is enough, since "none" is stored as a literal zero vector.
bool IsZero(const engine::Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

PlayerController& BotGolfer::golfer() const {
    // Looked up on first use and then kept, so the lookup is not repeated every frame.
    if (!golfer_) golfer_ = GetComponent<PlayerController>();
    if (!golfer_) throw std::logic_error("bot '" + gameObject().name + "' has no PlayerController");
    return *golfer_;
}

void BotGolfer::ChooseDifficulty(int wins) {
    const float draw = engine::Random::RangeF(-tuning.difficulty.jitter, tuning.difficulty.jitter);
    botDifficulty_ = BotDifficultyForWins(wins, draw, tuning.difficulty);
    engine::Log::Info("botDifficulty: " + std::to_string(botDifficulty_));
}

void BotGolfer::SetTarget(const engine::Vec3& pin, const engine::Vec3& perfectVelocity) {
    pinPosition_ = pin;
    selectedPerfectShotVelocity_ = perfectVelocity;
}

void BotGolfer::UpdateBot() {
    using State = PlayerController::State;
    if (golfer().state == State::Idling) {
        BotAim();
    } else if (golfer().state == State::Aiming) {
        if (IsZero(pinPosition_)) ChooseTarget();
        ShowWanderingAim();
        // With no reachable target the shot waits past its time until ChooseTarget finds one.
        if (engine::Time::time() > botShootTime_ && !IsZero(selectedPerfectShotVelocity_)) BotShoot();
    }
}

void BotGolfer::ChooseTarget() {
    Map* map = golfer().CurrentMap();
    pinPosition_ = map ? map->GetRandomTargetPos() : engine::Vec3(0);
    if (IsZero(pinPosition_)) return;
    const engine::Vec3 aimPoint =
        AimPointShortOfPin(golfer().transform().position(), pinPosition_, tuning.aim.pinBackoff);
    selectedPerfectShotVelocity_ = SetShotPoint(aimPoint);
    // Unreachable at 45°: forget the pin so that the next frame draws another one.
    if (IsZero(selectedPerfectShotVelocity_)) pinPosition_ = engine::Vec3(0);
}

void BotGolfer::ShowWanderingAim() {
    const BotTuning::Aim& t = tuning.aim;
    // For show only: the shot itself uses the target velocity, not this one.
    const engine::Vec3 c =
        t.blend * (selectedPerfectShotVelocity_ + botShotOffset_) + (1.0f - t.blend) * golfer().shotVelocity;
    // Equal y and z keep the preview rising at 45° in that plane; c.y is dropped. With minSpeed 4,
    // c = (1, 9, 3) gives (1, 4, 4).
    const float m = std::max(t.minSpeed, c.z);
    golfer().SetShotVelocity(engine::Vec3(c.x, m, m));

    const float now = engine::Time::time();
    botShotOffset_ += botShotOffsetDeriv_;
    // The push shrinks linearly to nothing wanderSeconds after aimTime; from then on the decay
    // below lets the offset die away.
    botShotOffsetDeriv_ += t.wanderPush * std::max(0.0f, golfer().aimTime + t.wanderSeconds - now) *
                           engine::Vec3(engine::Random::RangeF(-1.0f, 1.0f), 0, 1);
    botShotOffset_ *= t.wanderDecay;
    botShotOffsetDeriv_ *= t.wanderDecay;
}

void BotGolfer::BotShoot() {
    const BotShot shot = BotShotWithError(selectedPerfectShotVelocity_, botDifficulty_, tuning.error);
    golfer().SetShotVelocity(shot.velocity);
    golfer().TakeShot(shot.curve);
    // Both must be cleared: a pin left without a velocity would keep UpdateBot from choosing a
    // target, and the bot would never shoot again.
    selectedPerfectShotVelocity_ = engine::Vec3(0);
    pinPosition_ = engine::Vec3(0);
}

void BotGolfer::BotAim() {
    golfer().Aim();
    // Drawn once per aim, so the moment stays fixed while the preview wanders.
    botShootTime_ = engine::Time::time() + engine::Random::RangeF(tuning.aim.shootDelayMin, tuning.aim.shootDelayMax);
    botShotOffset_ = engine::Vec3(0);
    botShotOffsetDeriv_ =
        engine::Vec3(engine::Random::RangeF(-1.0f, 1.0f), 0, engine::Random::RangeF(-1.0f, 1.0f));
}

engine::Vec3 BotGolfer::SetShotPoint(const engine::Vec3& p) const {
    return LaunchVelocity45(golfer().transform().position(), p, engine::Physics::gravity().y);
}

}  // namespace swingshot
