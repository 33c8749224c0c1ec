/*
 * Drives the select button and the emote tab bar of the skins screen. Each state setter records
 * the state first and then gives the button the matching caption, colour and pressability, so the
 * button and buttonState() change together. The setters and the tab bar calls use the scene's
 * pointers unchecked, so they rely on the test made in Start.
 */
#include "shop/SkinsUI.h"

#include <stdexcept>

#include "engine/scene/GameObject.h"
#include "kit/ButtonUI.h"
#include "kit/ui/TabBar.h"

namespace swingshot {

void SkinsUI::Start() {
    if (!selectButtonUI || !emotesNavBar) throw std::logic_error("SkinsUI needs its select button and emote tabs");
    HideEmotesNavBar();
}

std::string SkinsUI::ButtonText(ButtonState state) {
    switch (state) {
        case ButtonState::Select: return "Select";
        case ButtonState::Selected: return "Selected";
        case ButtonState::Locked: return "Locked";
        case ButtonState::None: break;
    }
    // Reached for None, and for a value outside the enum; the switch has no default.
    return "";
}

void SkinsUI::SetButtonSelected() {
    buttonState_ = ButtonState::Selected;
    selectButtonUI->SetButtonText(ButtonText(buttonState_));
    selectButtonUI->SetButtonColor(selectedColor);
    selectButtonUI->Disable(false);
}

void SkinsUI::SetButtonSelect() {
    buttonState_ = ButtonState::Select;
    selectButtonUI->SetButtonText(ButtonText(buttonState_));
    selectButtonUI->SetButtonColor(selectColor);
    selectButtonUI->Enable();
}

void SkinsUI::SetButtonLocked() {
    buttonState_ = ButtonState::Locked;
    selectButtonUI->SetButtonText(ButtonText(buttonState_));
    selectButtonUI->SetButtonColor(lockedColor);
    selectButtonUI->Disable(true);
}

void SkinsUI::ShowEmotesNavBar() {
    emotesNavBar->gameObject().SetActive(true);
}

void SkinsUI::HideEmotesNavBar() {
    emotesNavBar->gameObject().SetActive(false);
}

}  // namespace swingshot
