/*
 * Builds a pill with an icon and a number, and animates the number towards a new value. SetValue
 * only records the start, the target and a zeroed clock; Update then does the counting frame by
 * frame, while ShowValue cancels any count and jumps. Build sets the label and icon pointers that
 * the other methods use without checking.
 */
#include "kit/ui/Counter.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/Palette.h"
#include "kit/ui/Widgets.h"

namespace swingshot::ui {

namespace {
constexpr float kCountSeconds = 0.6f;
// How much the icon grows at the height of its bump.
constexpr float kBump = 0.25f;
}  // namespace

CounterLook CounterLook::Coins() {
    return {Palette::kNavy, Palette::kSun, "$", Palette::kSunDark};
}
CounterLook CounterLook::Gems() {
    return {Palette::kNavy, Palette::kBerry, "◆", Palette::kWhite};
}
CounterLook CounterLook::Trophies() {
    return {Palette::kNavy, Palette::kSun, "★", Palette::kNavy};
}
CounterLook CounterLook::Keys() {
    return {Palette::kNavy, Palette::kSky, "⚷", Palette::kWhite};
}

Counter& Counter::Build(engine::Transform& parent, std::string name, const Place& place,
                        const CounterLook& look) {
    engine::GameObject& pill = Rect(parent, std::move(name), place);
    const float height = place.size.y;
    Panel(pill, look.pill, height * 0.5f);
    // Leaves 8 units above and below the icon: a pill 60 high gets an icon of 44.
    const float iconSize = height - 16;
    engine::GameObject& icon = Icon(
        pill.transform(), "Icon",
        Place::At(engine::Vec2(0, 0.5f), engine::Vec2(8, 0), engine::Vec2(iconSize), engine::Vec2(0, 0.5f)),
        look.glyph, look.disc, look.glyphColor);
    engine::GameObject& count =
        Rect(pill.transform(), "Count",
             Place::Span(engine::Vec2(0.45f, 0), engine::Vec2(1, 1), engine::Vec2(-4, 0), engine::Vec2(0)));
    engine::TextLabel& label = Text(count, "0", height * 0.5f, Palette::kWhite);
    Counter& counter = pill.AddComponent<Counter>();
    counter.label_ = &label;
    counter.icon_ = &icon.transform();
    return counter;
}

void Counter::Show(int shown) {
    shown_ = shown;
    label_->SetText(std::to_string(shown));
}

void Counter::ShowValue(int value) {
    counting_ = false;
    from_ = value_ = value;
    icon_->SetLocalScale(engine::Vec3(1));
    Show(value);
}

void Counter::SetValue(int value) {
    // At rest, a repeated value starts no animation. During a count, any call restarts the clock
    // from the number on screen, so the display does not jump.
    if (value == value_ && !counting_) return;
    from_ = shown_;
    value_ = value;
    elapsed_ = 0;
    counting_ = true;
}

void Counter::Update() {
    if (!counting_) return;
    // Unscaled time keeps the count running at its own pace when the game clock is slowed or
    // stopped.
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float t = std::min(elapsed_ / kCountSeconds, 1.0f);
    // Fast at first, then slowing: from 0 to 100, after 0.3 s t is 0.5, eased is 0.75 and the
    // label shows 75.
    const float eased = 1 - (1 - t) * (1 - t);
    Show(from_ + static_cast<int>(std::lround(static_cast<float>(value_ - from_) * eased)));
    // Half a sine wave, so the icon peaks at 1.25 times its size midway and is back at the end.
    icon_->SetLocalScale(engine::Vec3(1 + kBump * std::sin(t * 3.14159265f)));
    if (t >= 1) {
        counting_ = false;
        icon_->SetLocalScale(engine::Vec3(1));
    }
}

}  // namespace swingshot::ui
