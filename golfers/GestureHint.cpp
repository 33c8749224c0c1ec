/*
 * Shows one line of text and counts it down to hidden; the time left doubles as the visible flag.
 */
#include "golfers/GestureHint.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/TextLabel.h"

namespace swingshot {

void GestureHint::Start() { Hide(); }

void GestureHint::Update() {
    if (remaining_ <= 0) return;
    // Unscaled time lets the hint expire even while game time is slowed or stopped.
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ <= 0) Hide();
}

void GestureHint::Show(const std::string& text) {
    text_ = text;
    remaining_ = showSeconds;
    if (!label) return;
    label->SetText(text);
    label->gameObject().SetActive(true);
}

void GestureHint::Hide() {
    remaining_ = 0;
    if (label) label->gameObject().SetActive(false);
}

}  // namespace swingshot
