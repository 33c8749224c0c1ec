#pragma once
#include <string>

#include "kit/ui/Palette.h"

namespace engine {
class GameObject;
class TextLabel;
class Transform;
}  // namespace engine

namespace swingshot {

/// A notice of the online screens: a card over a dimmed screen that keeps presses from what lies
/// below, with a heading, a message and room for buttons. Shown and hidden with SetActive.
struct OnlineNotice {
    engine::GameObject& root;
    /// The card's face: buttons go here (its lower 120 units are free).
    engine::Transform& face;
    engine::TextLabel& message;
};

/// Builds a hidden notice on `top` (the screen's canvas), `height` units tall.
OnlineNotice BuildOnlineNotice(engine::Transform& top, const std::string& name, const std::string& heading,
                               const std::string& message, ui::ButtonColors colors, float height = 380);

}  // namespace swingshot
