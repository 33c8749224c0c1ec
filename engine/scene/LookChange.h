#pragma once
#include <cstdint>

namespace engine {

/// Counts changes to what a frame shows besides a transform's new value (Transform::LatestChange
/// counts those): a label's text replaced, an object switched on or off. A still screen, and one
/// at rest, is drawn again as soon as it grows, and only then: a countdown's text is drawn when
/// it ticks, not every frame.
class LookChange {
public:
    static uint64_t Latest() { return latest_; }
    static void Count() { ++latest_; }

private:
    static inline uint64_t latest_ = 1;
};

}  // namespace engine
