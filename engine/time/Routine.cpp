#include "engine/time/Routine.h"

#include "engine/time/Clock.h"

namespace engine {

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineWait w = std::move(wait);
    const Clock& c = Time::clock();
    w.frame = w.kind == RoutineWait::Kind::FixedStep ? c.fixedStepCount : c.frameCount;
    if (w.kind == RoutineWait::Kind::GameSeconds) w.until += c.time;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until += c.unscaledTime;
    h.promise().wait = std::move(w);
}

detail::WaitAwaiter WaitFrame() { return {{.kind = RoutineWait::Kind::Frame}}; }
detail::WaitAwaiter WaitFixedStep() { return {{.kind = RoutineWait::Kind::FixedStep}}; }
detail::WaitAwaiter WaitSeconds(float s) { return {{.kind = RoutineWait::Kind::GameSeconds, .until = s}}; }
detail::WaitAwaiter WaitRealSeconds(float s) { return {{.kind = RoutineWait::Kind::RealSeconds, .until = s}}; }
detail::WaitAwaiter WaitUntil(std::function<bool()> c) {
    return {{.kind = RoutineWait::Kind::Until, .test = std::move(c)}};
}
detail::WaitAwaiter WaitWhile(std::function<bool()> c) {
    return {{.kind = RoutineWait::Kind::While, .test = std::move(c)}};
}

}  // namespace engine
