#pragma once
#include "app/TutorialSteps.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

class AimerInput;
class ControlsHelper;
class ControlsHelper2;
class PlayerController;
class Pulse;
class RoundManager;
class TutorialUI;

/// The first-run tutorial: watches the player's golfer every frame and walks them through a
/// guided shot with swipe hints and a shot on their own, each worth at least the good-shot points;
/// a weaker one is tried again. It never drives the shot itself. At the end it stores
/// "tutorialCompleted" = 1 and offers Continue into the match.
class TutorialManager : public engine::Component {
public:
    /// The tutorial of the running scene, or null.
    static inline TutorialManager* Instance = nullptr;

    TutorialState state = TutorialState::Start;
    TutorialUI* tutorialUI = nullptr;
    /// The hold-and-pull hint, shown while the player has not swiped yet. Scene data.
    ControlsHelper* controlsHelper = nullptr;
    /// The flick-up hint, shown while the player aims. Scene data.
    ControlsHelper2* controlsHelper2 = nullptr;
    PlayerController* mainPlayer = nullptr;
    RoundManager* roundManager = nullptr;
    /// Where the take-shot step wants the aim to end. Scene data.
    engine::Vec3 aimHereMarker{0};
    AimerInput* aimerInput = nullptr;
    /// Captions pulsed once after a good guided shot and after a weak one. Scene data.
    Pulse* tryYourself = nullptr;
    Pulse* tryAgain = nullptr;
    /// Shots taken in the guided step.
    int shotsCount = 0;
    TutorialTuning tuning;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Reacts to one frame's view of the golfer (what Update does with the real golfer).
    void Advance(const TutorialView& view);

private:
    void Play();
    void ShowControls();
    void Run(TutorialStep step);
    void Aim();
    void BackToStart();
    void HideTakeShot();
    void Meter();
    void TakingShot();
    void TryYourself();
    void EndOfShot();
    static void PulseOnce(Pulse* caption);
};

}  // namespace swingshot
