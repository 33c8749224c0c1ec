/*
 * Calls a trim function at the start of a frame, either when a scene has begun unloading since the
 * last trim or when the interval has run out. The unload hook only sets a flag, so the trim waits
 * for the next OnFrameBegin, by which time the frame that unloaded the scene has moved on.
 */
#include "engine/loop/FreedMemoryModule.h"

#include <chrono>
#include <stdexcept>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

namespace {
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void TrimMalloc() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
}  // namespace

FreedMemoryModule::FreedMemoryModule(double intervalSeconds, Clock clock, Trim trim)
    : interval_(intervalSeconds), clock_(clock ? std::move(clock) : Clock(SteadySeconds)),
      trim_(trim ? std::move(trim) : Trim(TrimMalloc)) {
    // Written as a negated comparison so that NaN is rejected along with zero and negatives.
    if (!(interval_ > 0)) {
        throw std::invalid_argument("FreedMemoryModule: the interval must be positive, not " + std::to_string(interval_));
    }
    lastTrim_ = clock_();
}

void FreedMemoryModule::OnFrameBegin() {
    const double now = clock_();
    if (!sceneChanged_ && now - lastTrim_ < interval_) return;
    trim_();
    // The clock is read again so that the interval counts from the end of the trim, not its start.
    const double done = clock_();
    lastTrimMs_ = (done - now) * 1000.0;
    lastTrim_ = done;
    sceneChanged_ = false;
    ++trimCount_;
}

void FreedMemoryModule::OnSceneUnloading(Scene& /*scene*/) { sceneChanged_ = true; }

}  // namespace engine
