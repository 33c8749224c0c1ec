#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class TextLabel;
}

namespace swingshot {

/// Says briefly why the swipe took no shot ("flick up faster", "hold to wind up"), so a rejected
/// gesture is never silent. One label; a new hint replaces the one showing.
class GestureHint : public engine::Component {
public:
    /// The label. Scene data.
    engine::TextLabel* label = nullptr;
    /// How long a hint stays, seconds. Scene data.
    float showSeconds = 1.6f;

    /// Hidden until a gesture is rejected.
    void Start() override;
    void Update() override;
    /// Shows `text` for `showSeconds`.
    void Show(const std::string& text);
    /// Hides the hint at once (the aim is over: the state that owned it has ended).
    void Hide();
    bool showing() const { return remaining_ > 0; }
    const std::string& text() const { return text_; }

private:
    float remaining_ = 0;
    std::string text_;
};

}  // namespace swingshot
