#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// The start-up scene's decision: the tutorial on a first run, the game scene afterwards.
/// Acts once, before the start-up scene's first frame.
class Setup : public engine::Component {
public:
    void Start() override;
};

}  // namespace swingshot
