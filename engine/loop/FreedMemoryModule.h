#pragma once
#include <functional>

#include "engine/loop/EngineModule.h"

namespace engine {

/// Hands the memory malloc holds free back to the system. The allocator keeps freed blocks inside
/// its heap for reuse, and a windowed run frees a lot once and never asks for it again: the GL
/// driver's shader compiler scratch as new draw states appear, the previous scene's objects after
/// a load. Without this the process stays as large as its busiest moment. Trims soon after a scene
/// unloads and otherwise at most once every `intervalSeconds` of real time; each trim walks the
/// allocator's free lists (about a millisecond), nothing the game sees changes.
class FreedMemoryModule : public EngineModule {
public:
    /// Seconds on a steady clock.
    using Clock = std::function<double()>;
    /// Returns the free memory; by default malloc_trim (nothing where the C library has none).
    using Trim = std::function<void()>;

    /// `intervalSeconds` must be positive (throws std::invalid_argument).
    explicit FreedMemoryModule(double intervalSeconds = 5.0, Clock clock = {}, Trim trim = {});

    void OnFrameBegin() override;
    void OnSceneUnloading(Scene& scene) override;

    /// Trims done so far, and how long the last one took in wall-clock milliseconds.
    int trimCount() const { return trimCount_; }
    double lastTrimMilliseconds() const { return lastTrimMs_; }

private:
    double interval_;
    Clock clock_;
    Trim trim_;
    double lastTrim_;
    bool sceneChanged_ = false;
    int trimCount_ = 0;
    double lastTrimMs_ = 0;
};

}  // namespace engine
