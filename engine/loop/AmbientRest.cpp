#include "engine/loop/AmbientRest.h"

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
    inPlay_ = inPlay;
    if (inPlay_) resting_ = false;
}

void AmbientRest::Observe(double now, double gameSeconds, bool input) {
    // The first frame counts as input: a screen starts awake however long loading took.
    if (input || !seenFrame_) lastInput_ = now;
    seenFrame_ = true;
    resting_ = settings_.restAfterSeconds > 0 && !inPlay_ && now - lastInput_ >= settings_.restAfterSeconds;
    if (resting_) restedGameSeconds_ += gameSeconds;
}

double AmbientRest::FrameWaitSeconds(double frameSeconds, bool lastFrameDrawn) const {
    if (!resting_ || lastFrameDrawn) return frameSeconds;
    return 1.0 / settings_.restingFramesPerSecond;
}

}  // namespace engine
