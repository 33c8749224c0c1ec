/*
 * Builds a switch from a pill, a round knob and a button, and keeps its look in step with one
 * bool. A click reaches SetOn through Flip; SetOn stores the state, redraws it and then tells the
 * listeners. ShowState uses the track and knob unchecked, so Build sets them first.
 */
#include "kit/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kit/ui/Palette.h"
#include "kit/ui/Widgets.h"

namespace swingshot::ui {

namespace {
const engine::Color kOffTrack = engine::Color::FromBytes(0x8a, 0x93, 0xa8);
}

Toggle& Toggle::Build(engine::Transform& parent, std::string name, const Place& place, bool on) {
    engine::GameObject& o = Rect(parent, std::move(name), place);
    const engine::Vec2 size = place.size;
    Toggle& toggle = o.AddComponent<Toggle>();
    toggle.track_ = &Panel(o, kOffTrack, size.y * 0.5f, Hits::Block);
    engine::Button& button = o.AddComponent<engine::Button>();
    const float knobSize = size.y - 10;
    engine::GameObject& knob =
        Rect(o.transform(), "Knob", Place::At(engine::Vec2(0.5f), engine::Vec2(0), engine::Vec2(knobSize)));
    Panel(knob, Palette::kWhite, knobSize * 0.5f);
    toggle.knob_ = &knob.transform();
    // How far the knob's centre sits from the middle: a 120 by 60 switch gives 30, and with a knob
    // of 50 that leaves 5 units to the pill's end.
    toggle.travel_ = (size.x - size.y) * 0.5f;
    toggle.on_ = on;
    toggle.ShowState();
    // The button is a child of the toggle's own object: both go together.
    button.onClick.Subscribe([&toggle] { toggle.Flip(); });
    return toggle;
}

void Toggle::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    ShowState();
    // Comes last, so a listener already sees the new state and look.
    onChanged.Invoke(on_);
}

void Toggle::ShowState() {
    track_->color = on_ ? Palette::kGrass : kOffTrack;
    knob_->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition =
        engine::Vec2(on_ ? travel_ : -travel_, 0);
}

}  // namespace swingshot::ui
