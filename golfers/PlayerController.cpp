#include "golfers/PlayerController.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "course/GolfBall.h"
#include "course/Green.h"
#include "course/GreenSelector.h"
#include "course/Map.h"
#include "course/MapManager.h"
#include "course/TeeOff.h"
#include "course/TeeOffArea.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "golfers/Aimer.h"
#include "golfers/GolfClub.h"
#include "golfers/HumanoidAnimationControl.h"
#include "match/ControlsHelper.h"
#include "match/GameManager.h"
#include "match/GameUI.h"
#include "match/InGameLeaderboard.h"
#include "match/RoundManager.h"
#include "match/ShotsUI.h"
#include "online/NameGenerator.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

namespace {
bool IsZero(const engine::Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
std::string VecText(const engine::Vec3& v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}
}  // namespace

void PlayerController::Start() {
    if (mainPlayerArrow) mainPlayerArrow->SetActive(isMain);
    if (nameText) nameText->text = NameGenerator::GetRandomName();
    if (!golfBall) throw std::logic_error("golfer '" + gameObject().name + "' has no ball");
    golfBall->player = this;
    UpdatePlayerColor();
    if (isMain) golfBall->SetMain();
    for (engine::Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* pad = t->gameObject().GetComponent<TeeOff>()) {
            startingTeeOff = pad;
            break;
        }
    }
    const int wins = PlayerProfile::Instance ? PlayerProfile::Instance->wins() : 0;
    const float base = std::clamp(0.55f + 0.08f * static_cast<float>(wins), 0.55f, 0.8f);
    botDifficulty = std::clamp(base + engine::Random::RangeF(-0.08f, 0.08f), 0.45f, 0.88f);
    engine::Log::Info("botDifficulty: " + std::to_string(botDifficulty));
}

void PlayerController::Update() {
    if (state == State::TakingShot && golfBall->HasStopped() && !nextShot) {
        nextShot = true;
        Invoke("NextShot", 1.0f, [this] { NextShot(); });
    }
    if (isBot) UpdateBot();
}

void PlayerController::NextShot() {
    if (atStartingTeeOff) return;
    MoveToAvailableTeeOff();
    Idle();
    golfBall->MoveBackToTeeOff();
    nextShot = false;
}

Map* PlayerController::CurrentMap() const {
    if (GameManager::Instance && GameManager::Instance->roundManager &&
        GameManager::Instance->roundManager->mapManager) {
        return GameManager::Instance->roundManager->mapManager->GetCurrMap();
    }
    // Scenes without a match session (the tutorial) hold their own course manager.
    if (auto* manager = gameObject().scene().FindObjectOfType<MapManager>()) return manager->GetCurrMap();
    return nullptr;
}

void PlayerController::MoveToAvailableTeeOff() {
    atStartingTeeOff = false;
    Map* map = CurrentMap();
    if (!map) throw std::logic_error("golfer '" + gameObject().name + "' has no course to take a place on");
    TeeOffArea* area = map->GetAvailableTeeOffArea();
    for (int draw = 0; draw < 10 && area && area == currentTeeOffArea; ++draw)
        area = map->GetAvailableTeeOffArea();
    if (currentTeeOffArea) currentTeeOffArea->RemovePlayer(this);
    if (area) currentTeeOffArea = area;
    if (currentTeeOffArea) {
        currentTeeOffArea->AddPlayer(this);
        if (GreenSelector* slot = currentTeeOffArea->greenSelector) {
            const engine::Vec3 target =
                slot->green ? slot->green->transform().position() : slot->transform().position();
            const engine::Vec3 n = engine::SafeNormalize(target - transform().position());
            const engine::Vec3 flat(n.x, 0, n.z);
            if (!IsZero(flat)) transform().SetForward(flat);
        }
    }
    if (playerRotate) playerRotate->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    golfBall->MoveBackToTeeOff();
}

void PlayerController::Idle() {
    if (state == State::Idling) return;
    state = State::Idling;
    WindUp(0);
    if (humanoidAnimationControl) humanoidAnimationControl->Idle();
    if (isMain && InGameLeaderboard::Instance) InGameLeaderboard::Instance->MakeBig();
}

void PlayerController::Aim() {
    if (state == State::Aiming) return;
    if (GameManager::Instance) {
        RoundManager* round = GameManager::Instance->roundManager;
        if (!round || round->state != RoundManager::State::Shooting) return;
    }
    if (isMain && InGameLeaderboard::Instance) InGameLeaderboard::Instance->MakeSmall();
    if (isMain && GameManager::Instance && GameManager::Instance->controlsHelper) {
        GameManager::Instance->controlsHelper->Hide();
    }
    state = State::Aiming;
    aimTime = engine::Time::time();
    shotVelocity = engine::Vec3(0);
    if (humanoidAnimationControl) humanoidAnimationControl->GolfDriveIdle();
}

void PlayerController::WindUp(float p) {
    if (humanoidAnimationControl) humanoidAnimationControl->WindUp(p * p);
}

void PlayerController::SetShotVelocity(const engine::Vec3& a) {
    const float s = std::sqrt(a.x * a.x + a.z * a.z);
    engine::Vec3 f = transform().forward();
    f.y = 0;
    f = engine::SafeNormalize(f);
    engine::Vec3 v(s * f.x, a.y, s * f.z);
    const float power = golfClub ? golfClub->golfClubAttributes.power : 0.0f;
    if (glm::length(a) > power) v = engine::SafeNormalize(v) * power;
    shotVelocity = v;
    if (IsZero(v)) return;
    if (aimer) {
        aimer->Show();
        aimer->SetVelocity(v);
    }
    Aim();
    if (playerRotate) {
        const engine::Vec3 flat(v.x, 0, v.z);
        if (!IsZero(flat)) {
            const engine::Quat target = engine::LookRotation(flat);
            const engine::Quat current = playerRotate->rotation();
            const float angle = engine::Angle(current * engine::Vec3(0, 0, 1), flat);
            const float t = angle > 5.0f ? 5.0f / angle : 1.0f;
            playerRotate->SetRotation(engine::Slerp(current, target, t));
        }
    }
}

void PlayerController::Meter() {
    state = State::Meter;
    if (isMain && GameManager::Instance && GameManager::Instance->mainPlayer == this) {
        GameManager::Instance->Meter();
        MakeLeaderboardBig();
    }
}

void PlayerController::TakeShot(float p) {
    if (shotsLeft == 0) return;
    state = State::TakingShot;
    percent = p;
    if (aimer) aimer->Hide();
    GolfDrive();
}

void PlayerController::GolfDrive() {
    engine::Log::Info("Golf Drive " + VecText(shotVelocity));
    if (!humanoidAnimationControl) return;
    if (isMain)
        humanoidAnimationControl->GolfDriveFromWindUp();
    else
        humanoidAnimationControl->GolfDrive();
}

void PlayerController::HitBall() {
    if (state != State::TakingShot || !golfBall) return;
    GameManager* session = GameManager::Instance;
    if (session && session->roundManager && session->roundManager->state != RoundManager::State::Shooting) {
        engine::Log::Info("golfer '" + gameObject().name +
                          "': swing reached the ball after shooting ended; no strike");
        return;
    }
    golfBall->Hit(shotVelocity, percent);
    ++shotsTaken_;
    lastShotTime_ = engine::Time::timeAsDouble();
    if (session) golfBall->windForce = session->windForce;
    if (!isMain) {
        nextShot = false;
        return;
    }
    if (session) session->HitBall(golfBall);
    nextShot = false;
    Invoke("MakeLeaderboardBig", 0.5f, [this] { MakeLeaderboardBig(); });
}

void PlayerController::MakeLeaderboardBig() {
    if (InGameLeaderboard::Instance) InGameLeaderboard::Instance->MakeBig();
}

void PlayerController::EndAimingAndMeter() {
    golfBall->Stop();
    if (aimer) aimer->Hide();
    if (isMain && GameManager::Instance && GameManager::Instance->gameUI) GameManager::Instance->gameUI->HideTakeShotButton();
    Idle();
}

void PlayerController::MoveToStartingTeeOffWhenShotFinished() {
    atStartingTeeOff = true;
    StartRoutine(MoveToStartingTeeOffRoutine());
}

engine::Routine PlayerController::MoveToStartingTeeOffRoutine() {
    while (golfBall->hit && !golfBall->HasStopped()) co_await engine::WaitFrame();
    co_await engine::WaitSeconds(0.1f);
    if (startingTeeOff) {
        transform().SetParent(&startingTeeOff->transform(), true);
        if (startingTeeOff->playerPos) transform().SetPosition(startingTeeOff->playerPos->position());
    }
    transform().SetForward(engine::Vec3(0, 0, 1));
    if (playerRotate) playerRotate->SetForward(engine::Vec3(0, 0, 1));
    golfBall->EndHit();
    golfBall->ResetCombo();
}

void PlayerController::ResetRound() {
    Idle();
    HideDistanceText();
    points = 0;
    golfBall->ClearUsedGreenAreas();
    if (isMain && GameManager::Instance && GameManager::Instance->shotsUI) GameManager::Instance->shotsUI->SetShotsLeft(shotsLeft);
}

void PlayerController::Eliminate() {
    state = State::Eliminated;
    if (teeOff) teeOff->Eliminate();
    golfBall->Hide();
    int remaining = 0;
    if (GameManager::Instance && GameManager::Instance->roundManager) {
        remaining = GameManager::Instance->roundManager->GetRemainingPlayersCount();
    } else if (auto* round = gameObject().scene().FindObjectOfType<RoundManager>()) {
        remaining = round->GetRemainingPlayersCount();
    }
    place = remaining + 1;
    if (isMain && GameManager::Instance && GameManager::Instance->mainPlayer == this)
        GameManager::Instance->Lose();
}

void PlayerController::ShowPointsText(int pts, float colorPercent) {
    if (!distanceText) return;
    distanceText->gameObject().SetActive(true);
    distanceText->text = std::to_string(pts);
    distanceText->color = distanceGradient.Evaluate(engine::Clamp01(colorPercent));
}

void PlayerController::ShowPointsText(int pts) {
    if (!distanceText) return;
    distanceText->gameObject().SetActive(true);
    distanceText->text = std::to_string(pts);
    distanceText->color = engine::Color::White();
}

void PlayerController::HideDistanceText() {
    if (distanceText) distanceText->gameObject().SetActive(false);
}

void PlayerController::UpdatePlayerColor() {
    if (aimer) aimer->SetColor(playerColor, true);
    if (golfBall) golfBall->SetColor(playerColor);
    if (humanoidAnimationControl) humanoidAnimationControl->SetColor(playerColor);
}

void PlayerController::SetPlayerColor(const engine::Color& color) {
    playerColor = color;
    UpdatePlayerColor();
}

int PlayerController::GetCombo() const {
    return golfBall ? golfBall->GetCombo() : 0;
}

void PlayerController::MoveIn(float delay) {
    if (teeOff) teeOff->MoveIn(delay);
}

void PlayerController::MoveBallBack() {
    golfBall->MoveBackToTeeOff();
}

void PlayerController::EndIdle() {
    golfBall->Stop();
}

std::string PlayerController::DisplayName() const {
    return nameText && !nameText->text.empty() ? nameText->text : gameObject().name;
}

// Bot logic.

void PlayerController::UpdateBot() {
    if (state == State::Idling)
        BotAim();
    else if (state == State::Aiming) {
        if (IsZero(pinPosition)) {
            Map* map = CurrentMap();
            pinPosition = map ? map->GetRandomTargetPos() : engine::Vec3(0);
            if (!IsZero(pinPosition)) {
                const engine::Vec3 n = engine::SafeNormalize(pinPosition - transform().position());
                const engine::Vec3 aimPoint = pinPosition - 4.0f * engine::Vec3(n.x, 0, n.z);
                selectedPerfectShotVelocity = SetShotPoint(aimPoint);
                // Unreachable at 45°: forget the pin so that the next frame draws another one.
                if (IsZero(selectedPerfectShotVelocity)) pinPosition = engine::Vec3(0);
            }
        }
        const engine::Vec3 c = 0.05f * (selectedPerfectShotVelocity + botShotOffset) + 0.95f * shotVelocity;
        const float m = std::max(0.1f, c.z);
        SetShotVelocity(engine::Vec3(c.x, m, m));

        const float now = engine::Time::time();
        botShotOffset += botShotOffsetDeriv;
        botShotOffsetDeriv += 0.001f * std::max(0.0f, aimTime + 10.0f - now) *
                              engine::Vec3(engine::Random::RangeF(-1.0f, 1.0f), 0, 1);
        botShotOffset *= 0.95f;
        botShotOffsetDeriv *= 0.95f;

        if (now > botShootTime && !IsZero(selectedPerfectShotVelocity)) BotShoot();
    }
}

void PlayerController::BotShoot() {
    const float d = 1.0f - botDifficulty;
    engine::Vec3 v = selectedPerfectShotVelocity * (1.0f + engine::Random::RangeF(-0.25f * d, 0.25f * d));
    float curve = engine::Random::RangeF(-d, d);
    if (engine::Random::RangeF(0.0f, 1.0f) < 0.35f * d) {
        const float s1 = engine::Random::RangeI(-10, 10) >= 0 ? 1.0f : -1.0f;
        const float s2 = engine::Random::RangeI(-10, 10) >= 0 ? 1.0f : -1.0f;
        v = selectedPerfectShotVelocity * (1.0f + 0.15f * s1);
        curve = 0.5f * s2;
    }
    SetShotVelocity(v);
    TakeShot(curve);
    selectedPerfectShotVelocity = engine::Vec3(0);
    pinPosition = engine::Vec3(0);
}

void PlayerController::BotAim() {
    Aim();
    botShootTime = engine::Time::time() + engine::Random::RangeF(1.5f, 6.0f);
    botShotOffset = engine::Vec3(0);
    botShotOffsetDeriv =
        engine::Vec3(engine::Random::RangeF(-1.0f, 1.0f), 0, engine::Random::RangeF(-1.0f, 1.0f));
}

engine::Vec3 PlayerController::SetShotPoint(const engine::Vec3& p) const {
    const engine::Vec3 o = transform().position();
    const float heading = 90.0f - std::atan2(p.z - o.z, p.x - o.x) * 180.0f / engine::kPi;
    const engine::Vec3 dir = engine::AngleAxis(heading, engine::Vec3(0, 1, 0)) * engine::Vec3(0, 1, 1);
    const float distance = glm::length(p - o);
    const float g = engine::Physics::gravity().y;
    const float radicand = (2.0f / g) * (p.y - o.y - distance);
    const float k = radicand > 0 ? std::sqrt(radicand) : 0.0f;
    const engine::Vec3 v = (k > 0 && std::isfinite(k)) ? (distance / k) * dir : engine::Vec3(0);
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return engine::Vec3(0);
    return v;
}

}  // namespace swingshot
