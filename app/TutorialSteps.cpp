/*
 * Holds the tutorial's rules as functions of their arguments, with no scene access and no stored
 * state. TutorialFrameFor turns a state and a snapshot of the golfer into a hint change and an
 * ordered list of steps; the caller runs the steps and asks StateAfter for the state each one
 * leads to. A frame may yield no steps, one or several.
 */
#include "app/TutorialSteps.h"

namespace swingshot {

namespace {
using G = PlayerController::State;

void ByState(TutorialState state, const TutorialView& v, const TutorialTuning& tuning, std::vector<TutorialStep>& steps) {
    // The limit itself counts as good: with the default tuning 10 points pass and 9 do not.
    const bool good = v.points >= tuning.goodShotPoints;
    switch (state) {
        case TutorialState::Aiming:
            if (v.golfer == G::TakingShot) steps.push_back(TutorialStep::TakingShot);
            else if (v.golfer == G::Idling) steps.push_back(TutorialStep::BackToStart);  // the swipe was given up
            break;
        case TutorialState::TakeShot:
            if (v.aimEndToMark > tuning.offMarkDistance) steps.push_back(TutorialStep::HideTakeShot);
            if (v.golfer == G::Meter) steps.push_back(TutorialStep::Meter);
            break;
        case TutorialState::Meter:
            if (v.golfer == G::TakingShot) steps.push_back(TutorialStep::TakingShot);
            break;
        case TutorialState::TakingShot:
            // The shot is judged only once the golfer is idle again; until then the frame adds no
            // step.
            if (v.golfer != G::Idling) break;
            if (good) {
                steps.push_back(TutorialStep::TryYourself);
                steps.push_back(TutorialStep::PulseTryYourself);
            } else {
                steps.push_back(TutorialStep::BackToStart);
                steps.push_back(TutorialStep::PulseTryAgain);
            }
            break;
        case TutorialState::TryYourself:
            if (v.golfer == G::TakingShot) steps.push_back(TutorialStep::TryYourselfTakingShot);
            break;
        case TutorialState::TryYourselfTakingShot:
            if (v.golfer != G::Idling) break;
            if (good) {
                steps.push_back(TutorialStep::EndOfShot);
            } else {
                // A weak shot here repeats the player's own try and does not return to the guided
                // one. TryYourself leads to its own state again, with points and swipe reset.
                steps.push_back(TutorialStep::TryYourself);
                steps.push_back(TutorialStep::PulseTryAgain);
            }
            break;
        case TutorialState::Start:
        case TutorialState::EndOfShot:
            break;
    }
}
}  // namespace

const char* TutorialStateName(TutorialState state) {
    switch (state) {
        case TutorialState::Start: return "Start";
        case TutorialState::Aiming: return "Aiming";
        case TutorialState::TakeShot: return "TakeShot";
        case TutorialState::Meter: return "Meter";
        case TutorialState::TakingShot: return "TakingShot";
        case TutorialState::TryYourself: return "TryYourself";
        case TutorialState::TryYourselfTakingShot: return "TryYourselfTakingShot";
        case TutorialState::EndOfShot: return "EndOfShot";
    }
    return "?";
}

TutorialState StateAfter(TutorialStep step, TutorialState before) {
    switch (step) {
        case TutorialStep::Aim: return TutorialState::Aiming;
        case TutorialStep::BackToStart: return TutorialState::Start;
        case TutorialStep::HideTakeShot: return TutorialState::Aiming;
        case TutorialStep::Meter: return TutorialState::Meter;
        case TutorialStep::TakingShot: return TutorialState::TakingShot;
        case TutorialStep::TryYourself: return TutorialState::TryYourself;
        case TutorialStep::TryYourselfTakingShot: return TutorialState::TryYourselfTakingShot;
        case TutorialStep::EndOfShot: return TutorialState::EndOfShot;
        case TutorialStep::PulseTryAgain:
        case TutorialStep::PulseTryYourself: return before;
    }
    return before;
}

TutorialFrame TutorialFrameFor(TutorialState state, const TutorialView& view, const TutorialTuning& tuning) {
    TutorialFrame frame;
    if (state == TutorialState::Start) {
        // With the default tuning a swipe of exactly 0 shows the hint, one up to 4 leaves it
        // alone, and one above 4 hides it. Above 12 the aim starts as well.
        if (view.swipe == 0) frame.firstHint = HintChange::Show;
        else if (view.swipe > tuning.hideHintSwipe) frame.firstHint = HintChange::Hide;
        if (view.swipe > tuning.aimSwipe) {
            frame.steps.push_back(TutorialStep::Aim);
            // Changes only the local copy; the caller's state follows when it runs Aim. A swipe of
            // 15 with the golfer already in TakingShot gives Aim and then TakingShot in one frame.
            state = TutorialState::Aiming;  // the same frame goes on as the aim
        }
    }
    ByState(state, view, tuning, frame.steps);
    return frame;
}

}  // namespace swingshot
