#pragma once
#include <cstdint>

namespace engine {

/// The game clock. Game time advances by the frame time × timeScale; real time by the frame time.
/// Physics runs in fixed steps of fixedDeltaTime game seconds driven by an accumulator.
struct Clock {
    float timeScale = 1.0f;
    /// Game-clock length of one physics step, seconds.
    float fixedDeltaTime = 0.02f;
    /// Longest game-clock time one frame may advance (avoids a spiral of physics steps).
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames per second the app asks for (windowed mode paces to it; headless ignores it).
    int targetFrameRate = 60;

    double time = 0;           // game seconds since start
    double unscaledTime = 0;   // real seconds since start
    double fixedTime = 0;      // game seconds simulated by physics steps
    float deltaTime = 0;       // game seconds of this frame
    float unscaledDeltaTime = 0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double accumulator = 0;
};

/// Read access to the running engine's clock, as the game code uses it.
/// Inside FixedUpdate, deltaTime() is the fixed step length.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static Clock& clock();
};

}  // namespace engine
