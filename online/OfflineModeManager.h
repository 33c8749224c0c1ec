#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Switches the room service into offline mode before the first frame of its scene while
/// `offlineOnly` holds (the next ConnectionManager to start switches it off again).
class OfflineModeManager : public engine::Component {
public:
    /// Process-wide; nothing in the game changes it.
    static inline bool offlineOnly = true;

    void Start() override;
};

}  // namespace swingshot
