#pragma once
#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
}

namespace swingshot {

/// Draws the Aimer on the same object: a dashed line through its points in its colours, shown
/// only while the aimer shows.
class AimerLine : public engine::Component {
public:
    /// The line. Set by the scene.
    engine::LineRenderer* line = nullptr;

    void LateUpdate() override;
};

}  // namespace swingshot
