#pragma once
#include "engine/scene/Component.h"

namespace engine {
class TextMesh;
}

namespace swingshot {

/// Draws the text label on the same object in the world (name plates, points and distance
/// labels): the text mesh takes the label's text and colours every frame. Whether it is hidden
/// under the HUD is HiddenUnderHud's.
class WorldLabel : public engine::Component {
public:
    /// The drawn text. Set by the scene.
    engine::TextMesh* mesh = nullptr;

    static constexpr bool kDrawnOnly = true;

    void LateUpdate() override;
};

}  // namespace swingshot
