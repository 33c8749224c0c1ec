#include "golfers/AimerInput.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiTree.h"
#include "golfers/Aimer.h"
#include "golfers/GestureHint.h"
#include "golfers/GolfClub.h"
#include "golfers/GolferHost.h"
#include "golfers/Meter.h"
#include "golfers/MeterWindUp.h"
#include "golfers/PlayerController.h"
#include "golfers/SwipeTrace.h"
#include "kit/HapticManager.h"

namespace swingshot {

using State = PlayerController::State;
using Sample = engine::PointerSample;

namespace {

// A moving pointer reports at least this often; a longer silence means it stood still until
// just before the next event, so that event's movement happened within this time.
constexpr double kLongestEventGap = 0.05;
// While flicking, this long without an event means the finger has stopped: the flick is over.
// Generous, since some systems (a remote desktop, a loaded machine) send motion 10 times a second.
constexpr double kFlickStillAfter = 0.25;
// Time constant of the pointer velocity's smoothing, seconds.
constexpr double kVelocitySmoothing = 0.025;
// Shorter presses read as taps: their hint says to hold first.
constexpr double kTapSeconds = 0.3;
constexpr const char* kHintFlickToShoot = "flick up to shoot";

engine::Vec3 At(const Sample& s) { return {s.position.x, s.position.y, 0}; }

float ScreenHeight() { return static_cast<float>(engine::Screen::height()); }

}  // namespace

void AimerInput::Start() {
    if (!playerController) throw std::logic_error("AimerInput needs the local golfer");
    Invoke("EnableInput", 3.0f, [this] { EnableInput(); });
}

void AimerInput::Update() {
    // While the game clock stands still (the pause) a touch belongs to the pause's buttons.
    if (!inputEnabled || engine::Time::timeScale() == 0) return;
    HandleInput();
    WindUpStep(engine::Input::State().frameTime());
}

bool AimerInput::Aiming() const { return playerController->state == State::Aiming && !(meter && meter->Showing()); }

void AimerInput::HandleInput() {
    for (const Sample& s : engine::Input::State().pointerSamples()) {
        switch (s.kind) {
            case Sample::Kind::Down: Press(s); break;
            case Sample::Kind::Move: Move(s); break;
            case Sample::Kind::Up: Release(s); break;
        }
    }
}

void AimerInput::Press(const Sample& s) {
    // A press on a button (the settings gear, Continue, a panel's buttons) is that button's, not
    // the start of a swipe.
    if (engine::UiTree::ButtonAt(engine::Engine::Current().scenes().loadedScenes(), s.position)) return;
    const engine::Vec3 pointer = At(s);
    down_ = true;
    pressTime_ = lastSampleTime_ = s.time;
    pressY_ = lowestY_ = pointer.y;
    riseStart_ = lastMousePos = pointer;
    riseStartTime_ = s.time;
    firstRiseTime_ = -1;
    averageSwipeVel = engine::Vec3(0);
    swipingUp = false;
    const State state = playerController->state;
    if (state == State::Idling) {
        // A new aim starts from no power: a flick straight away must not reuse the last shot's.
        shotVelBeforeSwipe = engine::Vec3(0);
        windUpPercent = 0;
        playerController->Aim();
        if (playerController->state != State::Aiming) return;
        if (gestureHint) gestureHint->Hide();
        hasSwipedBack = true;
        if (meterWindUp) meterWindUp->Show();
    } else if (state == State::Eliminated) {
        if (GolferHost::current) GolferHost::current->CycleTrackedGolfer();
    }
}

void AimerInput::Move(const Sample& s) {
    if (!down_) return;
    const engine::Vec3 pointer = At(s);
    const double gap = s.time - lastSampleTime_;
    if (Aiming()) {
        if (swipingUp && gap > kFlickStillAfter) {
            // The finger stopped after the flick and moves again now: the flick ended back then.
            ReleaseTest(lastMousePos);
        } else {
            const double dt = std::clamp(gap, 0.001, kLongestEventGap);
            const engine::Vec3 velocity = (pointer - lastMousePos) / static_cast<float>(dt);
            const float blend = static_cast<float>(1.0 - std::exp(-dt / kVelocitySmoothing));
            averageSwipeVel += blend * (velocity - averageSwipeVel);
            if (pointer.y <= lastMousePos.y) {
                riseStart_ = pointer;
                riseStartTime_ = s.time;
                firstRiseTime_ = -1;
            } else if (firstRiseTime_ < 0) {
                firstRiseTime_ = s.time;
            }
            if (!swipingUp) {
                lowestY_ = std::min(lowestY_, pointer.y);
                if (averageSwipeVel.y >= swipeUpThreshold) BeginFlick(s);
            } else if (averageSwipeVel.y < swipeUpThreshold) {
                ReleaseTest(pointer);
            }
        }
    }
    lastMousePos = pointer;
    lastSampleTime_ = s.time;
}

void AimerInput::BeginFlick(const Sample& s) {
    swipingUp = true;
    startSwipeUpMousePos = riseStart_;
    if (swipeTrace) swipeTrace->Show();
    // The power is what the wind-up had when the finger started rising: how long the flick
    // itself takes must not change it.
    if (hasSwipedBack && !backSwingStopped) {
        const double firstRise = firstRiseTime_ < 0 ? s.time : firstRiseTime_;
        ApplyWindUp(WindUpAt(std::max(riseStartTime_, firstRise - kLongestEventGap)));
    }
}

void AimerInput::Release(const Sample& s) {
    if (!down_) return;
    const engine::Vec3 pointer = At(s);
    down_ = false;
    if (Aiming()) {
        if (swipingUp) ReleaseTest(pointer);
        else if (pointer.y - lowestY_ > 0.1f * ScreenHeight()) StopSwing(kHintFlickFaster);
        else StopSwing(s.time - pressTime_ < kTapSeconds ? kHintHoldAndFlick : kHintFlickToShoot);
    }
    swipingUp = false;
    windUpPercent = 0;
    averageSwipeVel = engine::Vec3(0);
}

float AimerInput::WindUpAt(double time) const {
    const float held = windUpPerSecond * static_cast<float>(std::max(0.0, time - pressTime_));
    const float pulled = (pressY_ - lowestY_) / std::max(1.0f, pullBackForFullWindUp * ScreenHeight());
    return std::clamp(held + pulled, 0.0f, 1.0f);
}

void AimerInput::WindUpStep(double now) {
    if (!Aiming()) {
        // The round took the aim away (or the shot left): nothing of it stays on screen.
        if (hasSwipedBack && playerController->state != State::TakingShot) {
            if (meterWindUp) meterWindUp->Hide();
            if (swipeTrace) swipeTrace->Stop();
            hasSwipedBack = false;
        }
        swipingUp = false;
        return;
    }
    if (swipingUp && down_ && now - lastSampleTime_ > kFlickStillAfter) {
        ReleaseTest(lastMousePos);
        return;
    }
    if (!hasSwipedBack || backSwingStopped || swipingUp || !down_) return;
    ApplyWindUp(WindUpAt(now));
}

void AimerInput::ApplyWindUp(float percent) {
    windUpPercent = percent;
    playerController->WindUp(percent);
    if (meterWindUp) meterWindUp->SetPercent(percent);
    const GolfClubAttributes club = playerController->golfClub ? playerController->golfClub->golfClubAttributes
                                                               : GolfClubAttributes{};
    // The launch leaves along the golfer's facing, raised by the club's pitch.
    const engine::Vec3 forward = playerController->transform().forward();
    const engine::Vec3 direction = engine::SafeNormalize(forward + std::tan(club.pitch * engine::kDeg2Rad) * engine::Vec3(0, 1, 0));
    shotVelBeforeSwipe = percent * club.power * direction;
    playerController->SetShotVelocity(shotVelBeforeSwipe);
}

void AimerInput::ReleaseTest(const engine::Vec3& pointer) {
    if (pointer.y - startSwipeUpMousePos.y > 0.1f * ScreenHeight()) Swing(pointer);
    else StopSwing(kHintFlickFurther);
}

void AimerInput::Swing(const engine::Vec3& pointer) {
    if (playerController->state != State::Aiming) return;
    if (glm::length(shotVelBeforeSwipe) <= 1.0f) {
        StopSwing(kHintWindUp);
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
    swipingUp = false;
}

void AimerInput::StopSwing(const char* why) {
    if (playerController->state != State::Aiming) return;
    playerController->Idle();
    if (playerController->aimer) playerController->aimer->Hide();
    if (meterWindUp) meterWindUp->Hide();
    if (swipeTrace) swipeTrace->Stop();
    hasSwipedBack = false;
    swipingUp = false;
    playerController->SetShotVelocity(engine::Vec3(0));
    if (why && gestureHint) gestureHint->Show(why);
    if (why) engine::Log::Info(std::string("swipe rejected: ") + why);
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
