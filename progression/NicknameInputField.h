#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class TextLabel;
}

namespace swingshot {

namespace ui {
class TextField;
}

/// The nickname entry: a text field filled with the profile's nickname; a confirmed name that
/// passes the nickname rule becomes the profile's nickname, a refused one leaves it and says why
/// under the field.
class NicknameInputField : public engine::Component {
public:
    /// The text field. Scene data.
    ui::TextField* field = nullptr;
    /// Where the reason for a refused name shows. Scene data.
    engine::TextLabel* reasonText = nullptr;

    /// The new nickname, after it was stored (name plates follow it).
    engine::Event<std::string> onNameSet;

    void Start() override;

    /// Stores `value` as the nickname, or refuses it with a logged and shown reason and puts the
    /// stored nickname back in the field. Returns whether it was taken.
    bool SetPlayerName(const std::string& value);
};

}  // namespace swingshot
