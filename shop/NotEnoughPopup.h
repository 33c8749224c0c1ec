#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// Tells the player that the coins or gems do not cover a price. Closing destroys it.
class NotEnoughPopup : public engine::Component {
public:
    /// The object destroyed on closing (the popup's root). Scene data.
    engine::GameObject* root = nullptr;
    void Hide();
};

}  // namespace swingshot
