#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class TextLabel;
}

namespace swingshot {

/// Shows the match wind as a whole number followed by "mph" and turns its arrow to the wind's
/// heading as seen from the main camera.
class WindArrow : public engine::Component {
public:
    /// Scene data.
    engine::TextLabel* windText = nullptr;
    /// Where the wind is read every frame (the match's wind). Scene data; none keeps `wind`.
    std::function<engine::Vec3()> windSource;
    /// The last wind read.
    engine::Vec3 wind{0};
    /// Scene data.
    engine::Transform* arrow = nullptr;

    void Update() override;
    /// `speed` rounded to the nearest whole number, halves to even, followed by "mph".
    static std::string WindText(float speed);
};

}  // namespace swingshot
