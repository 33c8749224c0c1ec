#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/LookChange.h"

namespace engine {

/// Horizontal placement of text in its rectangle.
enum class TextAlign { Left, Center, Right };
/// Vertical placement of text in its rectangle.
enum class TextVerticalAlign { Top, Middle, Bottom };

/// A line (or lines, split at '\n') of UTF-8 text in a UI element's rectangle. The renderer lays it
/// out with the system font that covers Latin and Chinese.
class TextLabel : public Component {
public:
    std::string text;
    /// Em size of the font, canvas units.
    float fontSize = 36.0f;
    Color color = Color::White();
    /// Colour of the outline around every glyph; drawn when `outlineWidth` > 0.
    Color outlineColor = Color::Black();
    /// Outline thickness, canvas units (at most 0.15 × fontSize).
    float outlineWidth = 0.0f;
    /// Placement in the rectangle, horizontally and vertically.
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    /// Text labels let the pointer through unless asked otherwise.
    bool raycastTarget = false;

    /// Replaces the text; a new text counts as a change of the picture (LookChange).
    void SetText(std::string t) {
        if (t == text) return;
        text = std::move(t);
        LookChange::Count();
    }
    /// Sets the alpha of both the text and its outline.
    void SetAlpha(float a) {
        color.a = a;
        outlineColor.a = a;
    }
    /// The text's alpha.
    float alpha() const { return color.a; }
};

}  // namespace engine
