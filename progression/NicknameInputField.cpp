/*
 * Connects a text field to the profile's nickname. Start shows the stored name and then routes
 * confirmed text to SetPlayerName, which checks it, stores it and announces it. The profile is
 * looked up anew on each use instead of being kept as a pointer.
 */
#include "progression/NicknameInputField.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "kit/ui/TextField.h"
#include "progression/NicknameRule.h"
#include "progression/PlayerProfile.h"

namespace swingshot {

namespace {
PlayerProfile& NicknameOwner() {
    if (!PlayerProfile::Instance) throw std::logic_error("NicknameInputField needs a PlayerProfile");
    return *PlayerProfile::Instance;
}
}  // namespace

void NicknameInputField::Start() {
    if (!field || !reasonText) throw std::logic_error("NicknameInputField needs its text field and reason label");
    field->SetText(NicknameOwner().nickname());
    reasonText->SetText("");
    // The field lives and dies with this panel, so the subscription needs no undoing.
    field->onConfirmed.Subscribe([this](const std::string& value) { SetPlayerName(value); });
}

bool NicknameInputField::SetPlayerName(const std::string& value) {
    PlayerProfile& profile = NicknameOwner();
    // An unchanged name is accepted without a second store or an onNameSet event, but still clears
    // an earlier refusal's reason.
    if (value == profile.nickname()) {
        reasonText->SetText("");
        return true;
    }
    const std::string problem = NicknameProblem(value);
    if (!problem.empty()) {
        engine::Log::Error(value.empty() ? "Player Name is null or empty" : "Player Name refused: " + problem);
        reasonText->SetText(problem);
        field->SetText(profile.nickname());
        return false;
    }
    profile.SetNickname(value);
    engine::Log::Info("nickname: set to " + value);
    reasonText->SetText("");
    // Listeners that read the profile here already find the new name.
    onNameSet.Invoke(value);
    return true;
}

}  // namespace swingshot
