#pragma once
#include <cstdint>
#include <vector>

#include "golfers/PlayerController.h"

namespace swingshot {

/// The tutorial's step.
enum class TutorialState : int32_t {
    Start = 0,
    Aiming = 1,
    TakeShot = 2,
    Meter = 3,
    TakingShot = 4,
    TryYourself = 5,
    TryYourselfTakingShot = 6,
    EndOfShot = 7,
};

/// What the tutorial does in one frame, in order.
enum class TutorialStep {
    Aim,
    BackToStart,
    HideTakeShot,
    Meter,
    TakingShot,
    TryYourself,
    TryYourselfTakingShot,
    EndOfShot,
    PulseTryAgain,
    PulseTryYourself,
};

/// The first hint's fate in the Start step.
enum class HintChange { Keep, Show, Hide };

/// The thresholds of the tutorial.
struct TutorialTuning {
    /// A swipe this strong (m/s of shot velocity) hides the first hint...
    float hideHintSwipe = 4;
    /// ... and this strong starts the guided aim, which holds the wind-up there: the guided shot
    /// leaves with about this power, enough to reach the first green's rings (a shot to the green
    /// is 9 to 17 m/s with the 26 m/s club; at 15 a quick wind-up often never got there).
    float aimSwipe = 12;
    /// A shot counts from these points.
    int goodShotPoints = 10;
    /// The take-shot hint goes when the aim end strays this far (m) from its mark.
    float offMarkDistance = 3;
};

/// What the tutorial sees of its golfer in a frame.
struct TutorialView {
    /// Length of the golfer's shot velocity (the swipe in progress).
    float swipe = 0;
    PlayerController::State golfer = PlayerController::State::MovingIn;
    int points = 0;
    /// Distance from the aim's end point to the aim-here mark.
    float aimEndToMark = 0;
};

struct TutorialFrame {
    HintChange firstHint = HintChange::Keep;
    std::vector<TutorialStep> steps;
};

/// The state's name, for the log.
const char* TutorialStateName(TutorialState state);
/// The state a step leaves the tutorial in (the pulses leave it as it was).
TutorialState StateAfter(TutorialStep step, TutorialState before);
/// This frame's reaction of the tutorial in `state` to `view`. A weak shot (below the good-shot
/// points) goes back to try again; the second good shot ends it; EndOfShot is final.
TutorialFrame TutorialFrameFor(TutorialState state, const TutorialView& view, const TutorialTuning& tuning = {});

}  // namespace swingshot
