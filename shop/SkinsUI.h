#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace swingshot {

class ButtonUI;
namespace ui {
class TabBar;
}

/// The skins screen's button and emote tab bar: the button reads "Select", "Selected" or
/// "Locked" for the figure in front.
class SkinsUI : public engine::Component {
public:
    /// What the button offers.
    enum class ButtonState { None, Select, Selected, Locked };

    /// The select button. Scene data.
    ButtonUI* selectButtonUI = nullptr;
    /// Button colours of the three states. Scene data.
    engine::Color selectedColor, selectColor, lockedColor;
    /// The celebrate / defeat / idle tabs. Scene data.
    ui::TabBar* emotesNavBar = nullptr;

    /// Throws std::logic_error without the button or the tab bar; hides the tab bar.
    void Start() override;

    /// "Selected", selectedColor, not pressable but not dimmed.
    void SetButtonSelected();
    /// "Select", selectColor, pressable.
    void SetButtonSelect();
    /// "Locked", lockedColor, not pressable and dimmed.
    void SetButtonLocked();
    void ShowEmotesNavBar();
    void HideEmotesNavBar();
    /// Does nothing: the press is the screen's (Skins::Select).
    void Select() {}

    /// The state the button was last given.
    ButtonState buttonState() const { return buttonState_; }
    /// "Select", "Selected", "Locked" (empty before the first).
    static std::string ButtonText(ButtonState state);

private:
    ButtonState buttonState_ = ButtonState::None;
};

}  // namespace swingshot
