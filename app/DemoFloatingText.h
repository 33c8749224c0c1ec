#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

/// Bobs its object up and down around where it started and gives it a gentle pulse, like a
/// score text hovering over a green.
class DemoFloatingText : public engine::Component {
public:
    /// Height of the bob, metres, and its speed, radians per second.
    float amplitude = 0.25f;
    float speed = 2.0f;

    void Start() override;
    void Update() override;

private:
    engine::Vec3 base_{0};
    engine::Vec3 scale_{1};
};

}  // namespace swingshot
