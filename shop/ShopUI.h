#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// The shop screen's own controls.
class ShopUI : public engine::Component {
public:
    /// Checks that every skin and emote the scene sells exists in the game; throws
    /// std::runtime_error naming the first item that sells one that does not.
    void Start() override;
    /// Back to the main menu.
    void Back();
};

}  // namespace swingshot
