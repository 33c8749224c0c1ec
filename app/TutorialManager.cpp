/*
 * Runs the tutorial as a state machine fed once per frame. Update takes a snapshot of the golfer,
 * Advance hands it with the current state to TutorialFrameFor, and Run carries out the returned
 * steps in order, moving the state on through StateAfter. The decision itself touches nothing in
 * the scene; the step methods here change the hints, panels, aim input and golfer. The scene
 * pointers must be set before Start, which checks them and begins the round.
 */
#include "app/TutorialManager.h"

#include <stdexcept>

#include "engine/loop/Engine.h"
#include "app/TutorialUI.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "golfers/Aimer.h"
#include "golfers/AimerInput.h"
#include "golfers/PlayerController.h"
#include "kit/Pulse.h"
#include "match/ControlsHelper.h"
#include "match/ControlsHelper2.h"
#include "match/RoundManager.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

void TutorialManager::Awake() { Instance = this; }

void TutorialManager::OnDestroy() {
    // Clears the pointer only if it is still this manager's, so destroying an older one cannot
    // wipe out a newer one's entry.
    if (Instance == this) Instance = nullptr;
}

void TutorialManager::Start() {
    if (!tutorialUI || !controlsHelper || !controlsHelper2 || !mainPlayer || !roundManager || !aimerInput ||
        !tryYourself || !tryAgain) {
        throw std::logic_error("TutorialManager is missing part of its scene");
    }
    controlsHelper->Hide();
    Play();
}

void TutorialManager::Play() {
    // The tutorial waits on the player, but its shots are play: the screen does not rest.
    engine::Engine::Current().ambientRest().SetInPlay(true);
    if (mainPlayer->nameText && PlayerProfile::Instance) mainPlayer->nameText->SetText(PlayerProfile::Instance->nickname());
    roundManager->StartGame();
    Invoke("ShowControls", 2.0f, [this] { ShowControls(); });
}

void TutorialManager::ShowControls() {
    // The call comes two seconds late, and a swipe may have moved the tutorial on by then.
    if (state != TutorialState::Start) return;
    controlsHelper->Show();
    engine::Log::Info("tutorial: swipe hint shown");
}

void TutorialManager::Update() {
    TutorialView view;
    view.swipe = glm::length(mainPlayer->shotVelocity);
    view.golfer = mainPlayer->state;
    view.points = mainPlayer->points;
    if (mainPlayer->aimer && mainPlayer->aimer->aimerEnd) {
        view.aimEndToMark = glm::length(mainPlayer->aimer->aimerEnd->transform().position() - aimHereMarker);
    }
    Advance(view);
}

void TutorialManager::Advance(const TutorialView& view) {
    const TutorialFrame frame = TutorialFrameFor(state, view, tuning);
    if (frame.firstHint == HintChange::Show) controlsHelper->Show();
    if (frame.firstHint == HintChange::Hide) controlsHelper->Hide();
    // All steps were chosen from one snapshot, so a reset in an earlier step, such as points = 0,
    // does not change the later ones.
    for (TutorialStep step : frame.steps) Run(step);
}

void TutorialManager::Run(TutorialStep step) {
    switch (step) {
        case TutorialStep::Aim: Aim(); break;
        case TutorialStep::BackToStart: BackToStart(); break;
        case TutorialStep::HideTakeShot: HideTakeShot(); break;
        case TutorialStep::Meter: Meter(); break;
        case TutorialStep::TakingShot: TakingShot(); break;
        case TutorialStep::TryYourself: TryYourself(); break;
        // Nothing changes on screen; the step exists for the state change below.
        case TutorialStep::TryYourselfTakingShot: break;
        case TutorialStep::EndOfShot: EndOfShot(); break;
        case TutorialStep::PulseTryAgain: PulseOnce(tryAgain); break;
        case TutorialStep::PulseTryYourself: PulseOnce(tryYourself); break;
    }
    const TutorialState before = state;
    state = StateAfter(step, state);
    if (state != before) engine::Log::Info(std::string("tutorial: ") + TutorialStateName(state));
}

void TutorialManager::Aim() {
    controlsHelper->Hide();
    controlsHelper2->Show();
    aimerInput->StopBackSwing();
}

void TutorialManager::BackToStart() {
    aimerInput->AllowBackswing();
    // The swipe is measured as the length of this velocity. A leftover of 15 would exceed the aim
    // threshold of 12 in the next frame and start Aim again without a new swipe.
    mainPlayer->shotVelocity = engine::Vec3(0);
    controlsHelper2->Hide();
    controlsHelper->Show();
    mainPlayer->points = 0;
}

void TutorialManager::HideTakeShot() {
    tutorialUI->HideTakeShotButton();
    controlsHelper2->Show();
}

void TutorialManager::Meter() {
    controlsHelper2->Hide();
    tutorialUI->HideTakeShotButton();
    tutorialUI->ShowMeterHelper();
}

void TutorialManager::TakingShot() {
    controlsHelper2->Hide();
    tutorialUI->HideMeterHelper();
    ++shotsCount;
}

void TutorialManager::TryYourself() {
    aimerInput->AllowBackswing();
    mainPlayer->shotVelocity = engine::Vec3(0);
    // Points of 10 or more from the guided shot must not carry over and pass the player's own
    // shot.
    mainPlayer->points = 0;
}

void TutorialManager::EndOfShot() {
    tutorialUI->ShowEndOfShotContainer();
    tutorialUI->ShowContinueButton();
    aimerInput->inputEnabled = false;
    // Stored as soon as the end panel appears, so the tutorial counts as done even if Continue is
    // not pressed.
    engine::PlayerPrefs::SetInt("tutorialCompleted", 1);
}

void TutorialManager::PulseOnce(Pulse* caption) {
    caption->gameObject().SetActive(true);
    // An earlier pulse left the caption faded out.
    if (auto* group = caption->gameObject().GetComponent<engine::CanvasGroup>()) group->alpha = 1;
    caption->SinglePulseAndFade();
}

}  // namespace swingshot
