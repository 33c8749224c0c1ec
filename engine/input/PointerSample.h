#pragma once
#include "engine/core/Math.h"

namespace engine {

/// One pointer event as it arrived, with the time it happened. A gesture read from these sees
/// every movement between two frames, so it does not depend on the frame rate.
struct PointerSample {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Move;
    /// Screen pixels, origin bottom-left (as InputState::pointerPosition()).
    Vec2 position{0};
    /// Seconds, on the clock the platform stamps its events with (see InputState::SetEventTime).
    double time = 0;
};

}  // namespace engine
