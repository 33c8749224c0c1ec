#pragma once
#include "engine/scene/Component.h"

namespace swingshot {

/// The shop screen's own controls.
class ShopUI : public engine::Component {
public:
    /// Back to the main menu.
    void Back();
};

}  // namespace swingshot
