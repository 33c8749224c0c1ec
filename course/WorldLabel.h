#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class TextMesh;
}

namespace swingshot {

/// Draws the text label on the same object in the world (name plates, points and distance
/// labels): the text mesh takes the label's text and colours every frame.
class WorldLabel : public engine::Component {
public:
    /// The drawn text. Set by the scene.
    engine::TextMesh* mesh = nullptr;

    /// Set by the HUD while it lives: true where one of its panels covers the screen point
    /// (pixels, origin bottom-left). A label there is not drawn, so it never shows through a panel.
    static std::function<bool(const engine::Vec2& pixel)> coveredByHud;

    static constexpr bool kDrawnOnly = true;

    void LateUpdate() override;
};

}  // namespace swingshot
