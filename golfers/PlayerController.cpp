/*
 * Runs one golfer's shot cycle as a state machine: aiming and the meter lead to TakeShot, and the
 * swing's contact event calls HitBall, which strikes the ball with the stored shotVelocity and
 * percent. Update then waits for the ball to rest and schedules NextShot, which takes the golfer
 * to a tee-off area and back to Idling. The nextShot flag stops a second scheduling, and
 * atStartingTeeOff cancels the move once the golfer is heading home. The main golfer also reports
 * its steps to the GolferHost, which may be absent.
 */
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
#include "golfers/BotGolfer.h"
#include "golfers/GolfClub.h"
#include "golfers/GolferHost.h"
#include "golfers/HumanoidAnimationControl.h"
#include "kit/NameGenerator.h"

namespace swingshot {

namespace {
// Compares exactly, so even a tiny vector still counts as a direction.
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
    // Update, NextShot and ResetRound use golfBall unchecked, so a golfer without one has to fail
    // here.
    if (!golfBall) throw std::logic_error("golfer '" + gameObject().name + "' has no ball");
    UpdatePlayerColor();
    // The nearest ancestor with a TeeOff becomes the home pad, to which
    // MoveToStartingTeeOffRoutine later parents the golfer again.
    for (engine::Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* pad = t->gameObject().GetComponent<TeeOff>()) {
            startingTeeOff = pad;
            break;
        }
    }
    golfBall->SetMain(isMain);
    // Points add up shot by shot until ResetRound clears them. The id is kept because the handler
    // captures this golfer and must be detached in OnDestroy.
    scored_ = golfBall->OnShotScored.Subscribe([this](const ShotScore& score) { points += score.roundPoints; });
    bot().ChooseDifficulty(GolferHost::current ? GolferHost::current->PlayerWins() : 0);
}

void PlayerController::OnDestroy() {
    if (golfBall) golfBall->OnShotScored.Unsubscribe(scored_);
}

BotGolfer& PlayerController::bot() {
    // The pointer is cached, since Update asks for the bot on every frame of a bot golfer.
    if (!bot_) bot_ = GetComponent<BotGolfer>();
    // Golfers built without one (tests of the shot cycle) get theirs on first use.
    if (!bot_) bot_ = &gameObject().AddComponent<BotGolfer>();
    return *bot_;
}

void PlayerController::Update() {
    // With nextShot set, the remaining frames of the 1 s wait do not schedule another NextShot.
    if (state == State::TakingShot && golfBall->HasStopped() && !nextShot) {
        nextShot = true;
        Invoke("NextShot", 1.0f, [this] { NextShot(); });
    }
    if (isBot) bot().UpdateBot();
}

void PlayerController::NextShot() {
    // The golfer may have been sent home during the 1 s wait, and moving it now would take it off
    // its own pad.
    if (atStartingTeeOff) return;
    MoveToAvailableTeeOff();
    Idle();
    golfBall->MoveBackToTeeOff();
    nextShot = false;
}

Map* PlayerController::CurrentMap() const {
    if (GolferHost::current) {
        if (Map* map = GolferHost::current->CurrentMap()) return map;
    }
    // Scenes without a match session (the tutorial) hold their own course manager.
    if (auto* manager = gameObject().scene().FindObjectOfType<MapManager>()) return manager->GetCurrMap();
    // Reached when neither the host nor the scene has a map; MoveToAvailableTeeOff treats this as
    // an error and throws.
    return nullptr;
}

void PlayerController::MoveToAvailableTeeOff() {
    atStartingTeeOff = false;
    Map* map = CurrentMap();
    if (!map) throw std::logic_error("golfer '" + gameObject().name + "' has no course to take a place on");
    TeeOffArea* area = map->GetAvailableTeeOffArea();
    // Up to ten redraws look for an area other than the present one. If each draw repeats it, or
    // no area is offered, the golfer keeps its area and is removed and added again below.
    for (int draw = 0; draw < 10 && area && area == currentTeeOffArea; ++draw)
        area = map->GetAvailableTeeOffArea();
    // The old place is given up before a new one is taken, so a golfer that stays in its area is
    // not entered there twice.
    if (currentTeeOffArea) currentTeeOffArea->RemovePlayer(transform());
    if (area) currentTeeOffArea = area;
    if (currentTeeOffArea) {
        currentTeeOffArea->AddPlayer(transform(), golfBall);
        if (GreenSelector* slot = currentTeeOffArea->greenSelector) {
            const engine::Vec3 target =
                slot->green ? slot->green->transform().position() : slot->transform().position();
            const engine::Vec3 n = engine::SafeNormalize(target - transform().position());
            // Dropping the height keeps the golfer upright when the green lies higher or lower; a
            // target straight above or below leaves the facing as it was.
            const engine::Vec3 flat(n.x, 0, n.z);
            if (!IsZero(flat)) transform().SetForward(flat);
        }
    }
    // Undoes the turn that aiming gave the character, so that it lines up with its parent again.
    if (playerRotate) playerRotate->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    golfBall->MoveBackToTeeOff();
}

void PlayerController::Idle() {
    // A repeated call does nothing, so the host is told once for each change to Idling.
    if (state == State::Idling) return;
    state = State::Idling;
    WindUp(0);
    if (humanoidAnimationControl) humanoidAnimationControl->Idle();
    if (isMain && GolferHost::current) GolferHost::current->LocalGolferIdle(*this);
}

void PlayerController::Aim() {
    // SetShotVelocity calls this for every change of the aim; returning here keeps aimTime at the
    // moment the aim began and does not trigger the pose again.
    if (state == State::Aiming) return;
    GolferHost* host = GolferHost::current;
    if (host && host->RoundStateNow() != RoundState::Shooting) return;
    if (isMain && host) host->LocalGolferAiming(*this);
    state = State::Aiming;
    aimTime = engine::Time::time();
    shotVelocity = engine::Vec3(0);
    if (humanoidAnimationControl) humanoidAnimationControl->GolfDriveIdle();
}

void PlayerController::WindUp(float p) {
    // Squaring makes the pose react slowly at first: 0.5 gives 0.25, while 0 and 1 stay as they
    // are.
    if (humanoidAnimationControl) humanoidAnimationControl->WindUp(p * p);
}

void PlayerController::SetShotVelocity(const engine::Vec3& a) {
    const float s = std::sqrt(a.x * a.x + a.z * a.z);
    engine::Vec3 f = transform().forward();
    f.y = 0;
    f = engine::SafeNormalize(f);
    // The horizontal length of the aim is laid along the golfer's facing and its sideways
    // direction is dropped: (3, 4, 4) with the golfer facing +z becomes (0, 4, 5).
    engine::Vec3 v(s * f.x, a.y, s * f.z);
    const float power = golfClub ? golfClub->golfClubAttributes.power : 0.0f;
    // With a power of 3.2, that (0, 4, 5), about 6.4 long, is scaled to about (0, 2, 2.5). Without
    // a club the power is 0, so any aim is reduced to zero and the method ends below before it
    // shows the preview or enters Aiming.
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
            // Limits the turn to about 5 degrees per call: 20 degrees off gives t = 0.25, and from
            // 5 degrees down the character goes straight to the target.
            const float t = angle > 5.0f ? 5.0f / angle : 1.0f;
            playerRotate->SetRotation(engine::Slerp(current, target, t));
        }
    }
}

void PlayerController::Meter() {
    state = State::Meter;
    if (isMain && GolferHost::current) GolferHost::current->LocalGolferMeter(*this);
}

void PlayerController::TakeShot(float p) {
    if (shotsLeft == 0) return;
    // The state has to change before the swing plays, because HitBall ignores a contact in any
    // other state.
    state = State::TakingShot;
    percent = p;
    if (aimer) aimer->Hide();
    GolfDrive();
}

void PlayerController::GolfDrive() {
    engine::Log::Info("Golf Drive " + VecText(shotVelocity));
    if (!humanoidAnimationControl) return;
    // The main golfer runs on from the held wind-up pose, while the others trigger the whole
    // swing.
    if (isMain)
        humanoidAnimationControl->GolfDriveFromWindUp();
    else
        humanoidAnimationControl->GolfDrive();
}

void PlayerController::HitBall() {
    if (state != State::TakingShot || !golfBall) return;
    GolferHost* host = GolferHost::current;
    // Without a host there is no round to check, and the ball is struck.
    if (host && host->RoundStateNow() != RoundState::Shooting) {
        engine::Log::Info("golfer '" + gameObject().name +
                          "': swing reached the ball after shooting ended; no strike");
        return;
    }
    golfBall->Hit(shotVelocity, percent);
    ++shotsTaken_;
    lastShotTime_ = engine::Time::timeAsDouble();
    if (host) golfBall->windForce = host->WindForce();
    if (!isMain) {
        nextShot = false;
        return;
    }
    if (host) host->LocalGolferStruck(*this, *golfBall);
    // Lets Update schedule the next move once this shot has come to rest.
    nextShot = false;
    Invoke("MakeLeaderboardBig", 0.5f, [this] {
        if (GolferHost::current) GolferHost::current->LocalGolferShotAway(*this);
    });
}

void PlayerController::EndAimingAndMeter() {
    golfBall->Stop();
    if (aimer) aimer->Hide();
    if (isMain && GolferHost::current) GolferHost::current->LocalGolferStoppedAiming(*this);
    Idle();
}

void PlayerController::MoveToStartingTeeOffWhenShotFinished() {
    // Set before the routine starts, so a NextShot that is already waiting returns without moving
    // the golfer.
    atStartingTeeOff = true;
    StartRoutine(MoveToStartingTeeOffRoutine());
}

// Waits only while a struck ball is still moving; a golfer whose ball was not hit goes home after
// 0.1 s. EndHit and ResetCombo come last, after the wait that reads the ball's hit flag.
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
    if (isMain && GolferHost::current) GolferHost::current->LocalGolferNewRound(*this, shotsLeft);
}

void PlayerController::Eliminate(int remainingPlayers) {
    state = State::Eliminated;
    if (teeOff) teeOff->Eliminate();
    golfBall->Hide();
    // With three golfers still in the match, the one leaving gets place 4.
    place = remainingPlayers + 1;
    if (isMain && GolferHost::current) GolferHost::current->LocalGolferEliminated(*this);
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
    // Each target is checked because Start calls this whether or not the aimer and character are
    // set.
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
    // A label whose text is empty also falls back to the object's name.
    return nameText && !nameText->text.empty() ? nameText->text : gameObject().name;
}

}  // namespace swingshot
