#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {

/// A pressable UI element (needs a RectTransform). The UI pointer dispatcher raises its events:
/// `onPress` when the pointer goes down on it, `onRelease` when that same pointer goes up
/// (wherever it is then), `onClick` when it goes up still over the button.
class Button : public Component {
public:
    /// A button that is not interactable ignores the pointer (and shows no press).
    bool interactable = true;

    Event<> onPress;
    Event<> onRelease;
    Event<> onClick;

    /// The pointer went down on this button and has not been released yet.
    bool pressed() const { return pressed_; }
    /// The gesture that pressed this button became something else (a list being dragged): its
    /// release still raises onRelease, so the press look springs back, but never onClick.
    void CancelClick() {
        if (pressed_) clickCancelled_ = true;
    }

private:
    friend class UiEventModule;
    bool pressed_ = false;
    bool clickCancelled_ = false;
};

}  // namespace engine
