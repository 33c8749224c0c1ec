#include "engine/loop/AmbientRest.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void AmbientRest::Configure(const AmbientRestSettings& settings) {
    if (!(settings.restAfterSeconds >= 0) || !(settings.restingFramesPerSecond > 0)) {
        throw std::invalid_argument("ambient rest: restAfterSeconds must be 0 or more and restingFramesPerSecond above 0");
    }
    settings_ = settings;
    resting_ = false;
}

void AmbientRest::SetInPlay(bool inPlay) {
    // Going into play or out of it starts the quiet time again: what follows is a new screen.
    if (inPlay != inPlay_) fresh_ = true;
    inPlay_ = inPlay;
    if (inPlay_) resting_ = false;
}

void AmbientRest::StartScreen() { fresh_ = true; }

void AmbientRest::Observe(double now, double gameSeconds, bool input) {
    // A new screen's first frame counts as input: it starts awake however long loading took.
    if (input || fresh_) lastInput_ = now;
    fresh_ = false;
    resting_ = settings_.restAfterSeconds > 0 && !inPlay_ && now - lastInput_ >= settings_.restAfterSeconds;
    if (resting_) restedGameSeconds_ += gameSeconds;
}

double AmbientRest::FrameWaitSeconds(double frameSeconds, bool lastFrameDrawn, double secondsUntilDue) const {
    if (!SleepsOnEvents(lastFrameDrawn)) return frameSeconds;
    return std::clamp(secondsUntilDue, 0.0, 1.0 / settings_.restingFramesPerSecond);
}

}  // namespace engine
