#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Destroys its object `lifetime` seconds of game clock after it wakes: the end of a one-shot
/// effect.
class AutoDestroy : public engine::Component {
public:
    /// Seconds; must be positive.
    float lifetime = 2;

    void Start() override;
};

}  // namespace swingshot
