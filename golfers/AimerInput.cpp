#include "golfers/AimerInput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/time/Clock.h"
#include "golfers/Aimer.h"
#include "golfers/GolfClub.h"
#include "golfers/GolferHost.h"
#include "golfers/Meter.h"
#include "golfers/MeterWindUp.h"
#include "golfers/PlayerController.h"
#include "golfers/SwipeTrace.h"
#include "kit/HapticManager.h"

namespace swingshot {

using State = PlayerController::State;

void AimerInput::Start() {
    if (!playerController) throw std::logic_error("AimerInput needs the local golfer");
    Invoke("EnableInput", 3.0f, [this] { EnableInput(); });
}

void AimerInput::Update() {
    if (!inputEnabled) return;
    HandleInput();
    WindUpStep();
}

void AimerInput::HandleInput() {
    const engine::Vec2 p2 = engine::Input::PointerPosition();
    const engine::Vec3 pointer(p2.x, p2.y, 0);
    const State s = playerController->state;
    if (engine::Input::PointerPressed()) {
        if (s == State::Idling) {
            // A new aim starts from no power: a flick straight away must not reuse the last shot's.
            shotVelBeforeSwipe = engine::Vec3(0);
            playerController->Aim();
            if (meterWindUp) meterWindUp->Show();
        } else if (s == State::Eliminated) {
            if (GolferHost::current) GolferHost::current->CycleTrackedGolfer();
        }
        lastMousePos = pointer;
    } else if (engine::Input::PointerHeld()) {
        if (s == State::Aiming && !(meter && meter->Showing())) {
            averageSwipeVel = 0.5f * (pointer - lastMousePos) + 0.5f * averageSwipeVel;
            if (!swipingUp) {
                if (averageSwipeVel.y < swipeUpThreshold) {
                    hasSwipedBack = true;
                } else {
                    swipingUp = true;
                    if (swipeTrace) swipeTrace->Show();
                    startSwipeUpMousePos = pointer;
                }
            } else if (averageSwipeVel.y < swipeUpThreshold) {
                ReleaseTest(pointer);
            }
        }
        lastMousePos = pointer;
    } else if (engine::Input::PointerReleased()) {
        if (s == State::Aiming) {
            if (swipingUp) ReleaseTest(pointer);
            else StopSwing();
        }
        swipingUp = false;
        windUpPercent = 0;
        averageSwipeVel = engine::Vec3(0);
    }
}

void AimerInput::WindUpStep() {
    if (!hasSwipedBack || backSwingStopped) return;
    windUpPercent = std::clamp(windUpPercent + 0.6f * engine::Time::deltaTime(), 0.1f, 1.0f);
    playerController->WindUp(windUpPercent);
    if (meterWindUp) meterWindUp->SetPercent(windUpPercent);
    const GolfClubAttributes club = playerController->golfClub ? playerController->golfClub->golfClubAttributes
                                                               : GolfClubAttributes{};
    engine::Vec3 forward = playerController->transform().forward();
    const engine::Vec3 direction = engine::SafeNormalize(forward + std::tan(club.pitch * engine::kDeg2Rad) * engine::Vec3(0, 1, 0));
    const engine::Vec3 v = windUpPercent * club.power * direction;
    shotVelBeforeSwipe = v;
    playerController->SetShotVelocity(v);
}

void AimerInput::ReleaseTest(const engine::Vec3& pointer) {
    if (pointer.y - startSwipeUpMousePos.y > 0.1f * static_cast<float>(engine::Screen::height())) Swing(pointer);
    else StopSwing();
}

void AimerInput::Swing(const engine::Vec3& pointer) {
    if (playerController->state != State::Aiming) return;
    if (glm::length(shotVelBeforeSwipe) <= 1.0f) {
        StopSwing();
        return;
    }
    playerController->SetShotVelocity(shotVelBeforeSwipe);
    const float curve = 3.0f * (pointer.x - startSwipeUpMousePos.x) / (startSwipeUpMousePos.y - pointer.y);
    engine::Log::Info("swipe shot: speed " + std::to_string(glm::length(shotVelBeforeSwipe)) + ", curve " +
                      std::to_string(curve));
    playerController->TakeShot(curve);
    if (meterWindUp) meterWindUp->DelayedHide(1.0f);
    if (swipeTrace) swipeTrace->Stop();
    hasSwipedBack = false;
}

void AimerInput::StopSwing() {
    if (playerController->state != State::Aiming) return;
    playerController->Idle();
    if (playerController->aimer) playerController->aimer->Hide();
    if (meterWindUp) meterWindUp->Hide();
    if (swipeTrace) swipeTrace->Stop();
    hasSwipedBack = false;
    playerController->SetShotVelocity(engine::Vec3(0));
}

void AimerInput::StopAim() {
    playerController->Idle();
    if (hideTakeShotButton) hideTakeShotButton();
    if (playerController->aimer) playerController->aimer->Hide();
}

void AimerInput::ShowMeter() {
    if (GolferHost::current && hideTakeShotButton) hideTakeShotButton();
    if (playerController->aimer) playerController->aimer->Hide();
    Invoke("DelayedShowMeter", 0.05f, [this] { DelayedShowMeter(); });
    HapticManager::Medium();
}

void AimerInput::DelayedShowMeter() {
    playerController->Meter();
    if (meter) meter->Show();
}

}  // namespace swingshot
