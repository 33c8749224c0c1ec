#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class TextMesh;
}

namespace swingshot {

/// Hides the world text on the same object (name plates, distance labels, floating points)
/// while a HUD panel covers the point it hangs from, so no world text shows through a panel.
/// The text is drawn again as soon as its point leaves the panel.
class HiddenUnderHud : public engine::Component {
public:
    /// Set by the HUD while it lives: true where one of its panels covers the screen point
    /// (pixels, origin bottom-left).
    static std::function<bool(const engine::Vec2& pixel)> coveredByHud;

    static constexpr bool kDrawnOnly = true;

    /// Throws std::logic_error when the object has no TextMesh.
    void Awake() override;
    void LateUpdate() override;

private:
    engine::TextMesh* mesh_ = nullptr;
};

}  // namespace swingshot
