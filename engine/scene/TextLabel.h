#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// A text label's state: what it says, its colours and its alpha. The renderer draws what this
/// holds (as a UI or world-space text); game code only changes the state. Shown or hidden either
/// through `alpha` or by activating its object, as each user chooses.
class TextLabel : public Component {
public:
    std::string text;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    /// Multiplies the colour's alpha; 0 hides the label.
    float alpha = 1.0f;
};

}  // namespace engine
