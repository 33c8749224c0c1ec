#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Light;
}

namespace swingshot {

/// Tints its object's light through the colour wheel, a step of hue every frame. Decoration: the
/// hue holds while a screen left alone rests.
class RainbowLight : public engine::Component {
public:
    /// Degrees of hue per frame. Scene data.
    float colorSpeed = 0;
    /// Current hue (degrees), saturation and value.
    float h = 0;
    /// Saturation, 0-1.
    float s = 0.5f;
    /// Value, 0-1.
    float v = 0.9f;

    /// Finds its light; throws std::logic_error when the object has none.
    void Awake() override;
    /// Colours the light, then steps the hue.
    void Update() override;

private:
    engine::Light* light_ = nullptr;
};

}  // namespace swingshot
