/*
 * Builds the waits that routines co_await. The Wait functions only describe a wait; await_suspend
 * completes it against the clock and stores it in the coroutine's promise.
 */
#include "engine/time/Routine.h"

#include "engine/time/Clock.h"

namespace engine {

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineWait w = std::move(wait);
    const Clock& c = Time::clock();
    w.frame = w.kind == RoutineWait::Kind::FixedStep ? c.fixedStepCount : c.frameCount;
    // The duration becomes a clock time only here, so counting starts at the co_await:
    // WaitSeconds(2) at game time 10 waits for 12.
    if (w.kind == RoutineWait::Kind::GameSeconds) w.until += c.time;
    if (w.kind == RoutineWait::Kind::RealSeconds) w.until += c.unscaledTime;
    h.promise().wait = std::move(w);
}

// For the seconds waits, `until` is still a duration at this point; the other kinds leave it 0.
static detail::WaitAwaiter MakeWait(RoutineWait::Kind kind, double until = 0, std::function<bool()> test = {}) {
    detail::WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.until = until;
    a.wait.test = std::move(test);
    return a;
}

detail::WaitAwaiter WaitFrame() { return MakeWait(RoutineWait::Kind::Frame); }
detail::WaitAwaiter WaitFixedStep() { return MakeWait(RoutineWait::Kind::FixedStep); }
detail::WaitAwaiter WaitSeconds(float s) { return MakeWait(RoutineWait::Kind::GameSeconds, s); }
detail::WaitAwaiter WaitRealSeconds(float s) { return MakeWait(RoutineWait::Kind::RealSeconds, s); }
detail::WaitAwaiter WaitUntil(std::function<bool()> c) { return MakeWait(RoutineWait::Kind::Until, 0, std::move(c)); }
detail::WaitAwaiter WaitWhile(std::function<bool()> c) { return MakeWait(RoutineWait::Kind::While, 0, std::move(c)); }

}  // namespace engine
