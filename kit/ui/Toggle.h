#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "kit/ui/Layout.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace swingshot::ui {

/// An on/off switch: a pill whose knob sits right and green when on, left and grey when off. A
/// click flips it.
class Toggle : public engine::Component {
public:
    /// A switch laid out by `place` (a fixed size, wider than tall), starting `on` or off.
    static Toggle& Build(engine::Transform& parent, std::string name, const Place& place, bool on);

    bool isOn() const { return on_; }
    /// Sets the state; raises onChanged only when it changes.
    void SetOn(bool on);
    /// What a click does.
    void Flip() { SetOn(!on_); }
    /// The new state, after a change.
    engine::Event<bool> onChanged;

private:
    void ShowState();
    engine::Image* track_ = nullptr;
    engine::Transform* knob_ = nullptr;
    float travel_ = 0;
    bool on_ = false;
};

}  // namespace swingshot::ui
