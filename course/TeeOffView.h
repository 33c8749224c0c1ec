#pragma once
#include <memory>

#include "engine/scene/Component.h"

namespace engine {
class Material;
}

namespace swingshot {

/// Paints the top of the TeeOff pad on the same object in the pad's current colour (grey once
/// its golfer is eliminated).
class TeeOffView : public engine::Component {
public:
    static constexpr bool kDrawnOnly = true;
    /// The pad top's own material. Set by the scene.
    std::shared_ptr<engine::Material> top;

    void LateUpdate() override;
};

}  // namespace swingshot
