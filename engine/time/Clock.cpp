/*
 * Forwards to the clock of the current Engine, so these calls need a running one. While a fixed
 * step runs, deltaTime() and time() answer with the physics step's values instead of the frame's.
 */
#include "engine/time/Clock.h"

#include "engine/loop/Engine.h"

namespace engine {

Clock& Time::clock() { return Engine::Current().clock(); }
float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
float Time::time() {
    const Clock& c = clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
double Time::timeAsDouble() { return clock().time; }
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::timeScale() { return clock().timeScale; }
// Negative scales become 0, so game time can stop but not run backwards.
void Time::SetTimeScale(float scale) { clock().timeScale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return clock().frameCount; }

}  // namespace engine
